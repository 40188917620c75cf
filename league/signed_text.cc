/*
 * Joins a body to its signature line and splits them again, and holds the rule for names that may
 * stand in such a body.
 */
#include "league/signed_text.h"

#include "league/signature.h"

namespace league {

std::optional<SignedText> SplitSignedText(std::string_view bytes) {
  if (bytes.empty() || bytes.back() != '\n') return std::nullopt;
  const std::string_view withoutEnd = bytes.substr(0, bytes.size() - 1);
  // Finds the last line by the line feed before it. In "A\nSignature: ...\n" that is at 1, so the
  // line starts at 2 and the body is "A\n", its line feed included, just as it was signed.
  const size_t lineStart = withoutEnd.rfind('\n');
  const size_t start = lineStart == std::string_view::npos ? 0 : lineStart + 1;
  const std::string_view line = withoutEnd.substr(start);
  if (!line.starts_with(kSignaturePrefix)) return std::nullopt;
  const std::string_view signature = line.substr(kSignaturePrefix.size());
  if (!IsHex(signature, 128)) return std::nullopt;
  // Both parts are views into bytes, which must outlive them.
  return SignedText{bytes.substr(0, start), signature};
}

std::optional<std::string> SignedFile(std::string_view body, std::string_view secretKeyHex) {
  const auto signature = SignText(body, secretKeyHex);
  if (!signature) return std::nullopt;
  return std::string(body) + std::string(kSignaturePrefix) + *signature + "\n";
}

bool IsLeagueName(std::string_view name, size_t maxLength) {
  if (name.empty() || name.size() > maxLength || name.front() == ' ' || name.back() == ' ') {
    return false;
  }
  for (char c : name) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 32 || u == 127) return false;
  }
  return true;
}

}  // namespace league
