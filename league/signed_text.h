#pragma once
// The envelope both league files share: lines of text ending in LF, the last of them
// "Signature: " and the Ed25519 signature (128 hex digits) of every byte before that line.
// A file cut anywhere loses that last line whole or in part, so a cut is always seen.
#include <optional>
#include <string>
#include <string_view>

namespace league {

struct SignedText {
  std::string_view body;       // every byte before the signature line
  std::string_view signature;  // its 128 hex digits
};

inline constexpr std::string_view kSignaturePrefix = "Signature: ";

// The body and the signature; nullopt when the bytes do not end in a whole signature line.
std::optional<SignedText> SplitSignedText(std::string_view bytes);
// The body followed by its signature line; nullopt when the secret key does not read.
std::optional<std::string> SignedFile(std::string_view body, std::string_view secretKeyHex);

// Whether a text may be a name in a league file: 1 to maxLength bytes, none of them a control
// character (below 32 or 127), not starting or ending with a blank.
bool IsLeagueName(std::string_view name, size_t maxLength);

}  // namespace league
