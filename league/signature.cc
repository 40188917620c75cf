/*
 * Makes key pairs, signs text and checks signatures with libsodium, taking and giving keys and
 * signatures as hex. The functions that call into the signing code start the library first, and
 * those that are given hex turn it into bytes of an exact length. Hex that does not fit yields
 * nullopt or false.
 */
#include "league/signature.h"

#include <sodium.h>

#include <cstdlib>
#include <vector>

namespace league {
namespace {

void EnsureSodium() {
  // sodium_init is safe to call again; below zero the library cannot work at all.
  if (sodium_init() < 0) std::abort();
}

std::string ToHex(const unsigned char* bytes, size_t size) {
  // sodium_bin2hex also writes a closing zero byte, so the buffer has one more place, which is
  // then dropped: two bytes need 5 places and give 4 digits.
  std::string hex(size * 2 + 1, '\0');
  sodium_bin2hex(hex.data(), hex.size(), bytes, size);
  hex.pop_back();
  return hex;
}

std::optional<std::vector<unsigned char>> FromHex(std::string_view hex, size_t bytes) {
  // Checking the exact count of digits first means the decoder meets neither separators nor a text
  // too long for out.
  if (!IsHex(hex, bytes * 2)) return std::nullopt;
  std::vector<unsigned char> out(bytes);
  size_t length = 0;
  if (sodium_hex2bin(out.data(), out.size(), hex.data(), hex.size(), nullptr, &length, nullptr) !=
          0 ||
      length != bytes) {
    return std::nullopt;
  }
  return out;
}

}  // namespace

bool IsHex(std::string_view text, size_t digits) {
  if (text.size() != digits) return false;
  for (char c : text) {
    const bool hex = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    if (!hex) return false;
  }
  return true;
}

KeyPair NewKeyPair() {
  EnsureSodium();
  unsigned char pk[crypto_sign_PUBLICKEYBYTES];
  unsigned char sk[crypto_sign_SECRETKEYBYTES];
  crypto_sign_keypair(pk, sk);
  KeyPair pair{ToHex(pk, sizeof pk), ToHex(sk, sizeof sk)};
  // Wipes the raw key from the stack; the hex copy in pair is the caller's to look after.
  sodium_memzero(sk, sizeof sk);
  return pair;
}

std::optional<std::string> SignText(std::string_view text, std::string_view secretKeyHex) {
  EnsureSodium();
  // Not const, so that the decoded key can be wiped after signing.
  auto sk = FromHex(secretKeyHex, crypto_sign_SECRETKEYBYTES);
  if (!sk) return std::nullopt;
  unsigned char sig[crypto_sign_BYTES];
  crypto_sign_detached(sig, nullptr, reinterpret_cast<const unsigned char*>(text.data()),
                       text.size(), sk->data());
  sodium_memzero(sk->data(), sk->size());
  return ToHex(sig, sizeof sig);
}

bool SignatureValid(std::string_view text, std::string_view signatureHex,
                    std::string_view publicKeyHex) {
  EnsureSodium();
  const auto sig = FromHex(signatureHex, crypto_sign_BYTES);
  const auto pk = FromHex(publicKeyHex, crypto_sign_PUBLICKEYBYTES);
  if (!sig || !pk) return false;
  return crypto_sign_verify_detached(sig->data(),
                                     reinterpret_cast<const unsigned char*>(text.data()),
                                     text.size(), pk->data()) == 0;
}

std::optional<std::string> PublicKeyOf(std::string_view secretKeyHex) {
  if (!IsHex(secretKeyHex, crypto_sign_SECRETKEYBYTES * 2)) return std::nullopt;
  // The public half is copied, not computed: of the 128 digits the first 64 are the seed and the
  // last 64 the public key.
  std::string pk(secretKeyHex.substr(crypto_sign_SEEDBYTES * 2));
  // Lower case matches what ToHex writes, so the result can be compared as text with a key from
  // NewKeyPair.
  for (char& c : pk) c = static_cast<char>(c >= 'A' && c <= 'F' ? c - 'A' + 'a' : c);
  return pk;
}

}  // namespace league
