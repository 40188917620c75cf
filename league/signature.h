#pragma once
// Ed25519 signatures through libsodium (crypto_sign_detached): every score file is signed by
// its BBS and every league table by the hub. Keys and signatures travel as lower-case hex.
#include <optional>
#include <string>
#include <string_view>

namespace league {

struct KeyPair {
  std::string publicKey;  // 64 hex digits
  std::string secretKey;  // 128 hex digits (libsodium's seed followed by the public key)
};

// A fresh pair from the system's random source.
KeyPair NewKeyPair();

// The 128 hex digits of the signature of text; nullopt when the secret key is not 128 hex
// digits.
std::optional<std::string> SignText(std::string_view text, std::string_view secretKeyHex);
// True only when signatureHex is a valid signature of exactly this text by this public key.
bool SignatureValid(std::string_view text, std::string_view signatureHex,
                    std::string_view publicKeyHex);
// The public key held in a secret key's hex (libsodium keeps it in the second half).
std::optional<std::string> PublicKeyOf(std::string_view secretKeyHex);

// Whether text is exactly digits hex digits (either case).
bool IsHex(std::string_view text, size_t digits);

}  // namespace league
