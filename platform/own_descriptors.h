#pragma once
// The descriptors the program opens for itself (the sysop's terminal, the hang-up pipe): a
// drop file that names one of them names no caller's line, whatever kind of file it is.
namespace platform {

void NoteOwnDescriptor(int fd);
void ForgetOwnDescriptor(int fd);
bool IsOwnDescriptor(int fd);

}  // namespace platform
