// Linux: the XDG configuration folder, and the key sealed with AES-256-GCM under a key derived
// from a random per-user key file and the machine id. A settings file copied to another user or
// computer therefore cannot be read there.
#include <fcntl.h>
#include <openssl/evp.h>
#include <openssl/kdf.h>
#include <openssl/rand.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>

#include "basis/datei.h"
#include "einstellungen/plattform.h"
#include "einstellungen/speicher.h"

namespace einstellungen {

namespace {

namespace fs = std::filesystem;
// Marks a sealed key. istGeschuetzt looks only at this prefix, and entschuetzen strips it before
// decoding.
constexpr std::string_view kennung = "aesgcm1:";
// Byte layout after the prefix, before base64: a 12-byte nonce, ciphertext as long as the key,
// then a 16-byte tag. The derived AES key is 32 bytes.
constexpr std::size_t nonceLaenge = 12, tagLaenge = 16, schluesselLaenge = 32;
using Geheimnis = std::array<unsigned char, schluesselLaenge>;

// Serves as the HKDF salt that binds the derived key to this machine. Takes the first of the two
// files that reads with content, exactly as read, or an empty string when neither does.
std::string maschinenKennung() {
  for (const char* pfad : {"/etc/machine-id", "/var/lib/dbus/machine-id"}) {
    if (auto inhalt = basis::DateiLesen(pfad); inhalt && !inhalt->empty()) return *inhalt;
  }
  return "";
}

// The random part, made once per user and kept beside the settings with permissions 0600.
basis::Ergebnis<std::string> schluesselDatei(bool anlegen) {
  auto dir = ordner();
  if (!dir) return std::unexpected(dir.error());
  fs::path pfad = *dir / "schluessel.bin";
  // A file of any other length counts as absent. With anlegen it is replaced by fresh random
  // bytes, and values sealed under the old file no longer unseal.
  if (auto inhalt = basis::DateiLesen(pfad); inhalt && inhalt->size() == schluesselLaenge) {
    return *inhalt;
  }
  // entschuetzen passes false, so reading never creates a key file; a new one could not open
  // anything sealed earlier.
  if (!anlegen) return basis::Fehlschlag("der Schutzschlüssel fehlt");
  std::string zufall(schluesselLaenge, '\0');
  if (RAND_bytes(reinterpret_cast<unsigned char*>(zufall.data()), int(zufall.size())) != 1) {
    return basis::Fehlschlag("es gab keine Zufallszahlen");
  }
  // Permissions 0600 keep the random part owner-only; the POSIX test checks this.
  if (auto geschrieben = basis::DateiErsetzen(pfad, zufall, fs::perms(0600)); !geschrieben) {
    return std::unexpected(geschrieben.error());
  }
  return zufall;
}

// HKDF-SHA256 with the key file as input key material, the machine id as salt and the fixed
// 21-byte label as info, producing 32 bytes. Changing the file, the machine id or the label
// changes the key, and stored values then fail to unseal.
basis::Ergebnis<Geheimnis> ableiten(bool anlegen) {
  auto zufall = schluesselDatei(anlegen);
  if (!zufall) return std::unexpected(zufall.error());
  std::string salz = maschinenKennung();
  Geheimnis ergebnis{};
  EVP_PKEY_CTX* ctx = EVP_PKEY_CTX_new_id(EVP_PKEY_HKDF, nullptr);
  bool gut = ctx && EVP_PKEY_derive_init(ctx) > 0 &&
             EVP_PKEY_CTX_set_hkdf_md(ctx, EVP_sha256()) > 0 &&
             EVP_PKEY_CTX_set1_hkdf_key(ctx, reinterpret_cast<const unsigned char*>(zufall->data()),
                                        int(zufall->size())) > 0 &&
             EVP_PKEY_CTX_set1_hkdf_salt(ctx, reinterpret_cast<const unsigned char*>(salz.data()),
                                         int(salz.size())) > 0 &&
             EVP_PKEY_CTX_add1_hkdf_info(
                 ctx, reinterpret_cast<const unsigned char*>("krumfelden-schluessel"), 21) > 0;
  // Starts at 32, so derive fills the whole array.
  std::size_t laenge = ergebnis.size();
  gut = gut && EVP_PKEY_derive(ctx, ergebnis.data(), &laenge) > 0;
  // Runs on every path; EVP_PKEY_CTX_free accepts null, so a failed allocation is covered too.
  EVP_PKEY_CTX_free(ctx);
  if (!gut) return basis::Fehlschlag("der Schutzschlüssel ließ sich nicht ableiten");
  return ergebnis;
}

// Four characters per started 3-byte group, plus the NUL that EVP_EncodeBlock writes. For example,
// 40 bytes give 4*14+1 = 57, trimmed to the 56 returned.
std::string base64(std::string_view roh) {
  std::string text(4 * ((roh.size() + 2) / 3) + 1, '\0');
  int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()),
                          reinterpret_cast<const unsigned char*>(roh.data()), int(roh.size()));
  text.resize(std::size_t(n));
  return text;
}

// Rejects empty text or a length that is not a multiple of 4. EVP_DecodeBlock counts padding as
// zero bytes, so the '=' count is subtracted afterwards; a 4-character block ending in "=" yields
// 3 bytes, cut to 2.
std::optional<std::string> ausBase64(std::string_view text) {
  if (text.empty() || text.size() % 4 != 0) return std::nullopt;
  std::string roh(text.size() / 4 * 3, '\0');
  int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(roh.data()),
                          reinterpret_cast<const unsigned char*>(text.data()), int(text.size()));
  if (n < 0) return std::nullopt;
  std::size_t fuell = text.ends_with("==") ? 2 : text.ends_with('=') ? 1 : 0;
  roh.resize(std::size_t(n) - fuell);
  return roh;
}

// One AES-256-GCM pass; `verschluesseln` decides the direction. `tag` is written when
// encrypting and checked when decrypting.
bool gcm(bool verschluesseln, const Geheimnis& schluessel, const unsigned char* nonce,
         std::string_view ein, std::string& aus, unsigned char* tag) {
  // The output is sized to the input because GCM adds no padding, so Final writes no extra bytes.
  EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
  aus.assign(ein.size(), '\0');
  int n = 0, rest = 0;
  auto* ausDaten = reinterpret_cast<unsigned char*>(aus.data());
  auto* einDaten = reinterpret_cast<const unsigned char*>(ein.data());
  // The order matters. When decrypting, the expected tag must be set before Final, which is where
  // a wrong key or altered bytes fail. When encrypting, the tag can only be read after Final.
  bool gut =
      ctx &&
      EVP_CipherInit_ex(ctx, EVP_aes_256_gcm(), nullptr, schluessel.data(), nonce,
                        verschluesseln ? 1 : 0) == 1 &&
      EVP_CipherUpdate(ctx, ausDaten, &n, einDaten, int(ein.size())) == 1 &&
      (verschluesseln ||
       EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_SET_TAG, int(tagLaenge), tag) == 1) &&
      EVP_CipherFinal_ex(ctx, ausDaten + n, &rest) == 1 &&
      (!verschluesseln || EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_GET_TAG, int(tagLaenge), tag) == 1);
  EVP_CIPHER_CTX_free(ctx);
  return gut;
}

}  // namespace

// Only an absolute XDG_CONFIG_HOME counts. An empty or relative one falls back to $HOME/.config.
basis::Ergebnis<fs::path> konfigurationsOrdner() {
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  if (xdg && *xdg == '/') return basis::PfadAusUtf8(xdg);
  const char* heim = std::getenv("HOME");
  if (!heim || !*heim) return basis::Fehlschlag("weder $XDG_CONFIG_HOME noch $HOME ist gesetzt");
  return basis::PfadAusUtf8(heim) / ".config";
}

bool istGeschuetzt(std::string_view gespeichert) {
  return gespeichert.starts_with(kennung);
}

// Creates the key file on first use. A fresh random nonce per call means sealing the same key
// twice gives different texts.
basis::Ergebnis<std::string> schuetzen(std::string_view schluessel) {
  auto geheimnis = ableiten(true);
  if (!geheimnis) return std::unexpected(geheimnis.error());
  std::array<unsigned char, nonceLaenge> nonce{};
  std::array<unsigned char, tagLaenge> tag{};
  if (RAND_bytes(nonce.data(), int(nonce.size())) != 1) {
    return basis::Fehlschlag("es gab keine Zufallszahlen");
  }
  std::string chiffre;
  if (!gcm(true, *geheimnis, nonce.data(), schluessel, chiffre, tag.data())) {
    return basis::Fehlschlag("der Schlüssel ließ sich nicht schützen");
  }
  // Nonce, ciphertext and tag in that order; entschuetzen splits them by the fixed lengths.
  std::string roh(reinterpret_cast<const char*>(nonce.data()), nonce.size());
  roh += chiffre;
  roh.append(reinterpret_cast<const char*>(tag.data()), tag.size());
  return std::string(kennung) + base64(roh);
}

basis::Ergebnis<std::string> entschuetzen(std::string_view gespeichert) {
  // The min keeps substr in range for inputs shorter than the prefix. Fewer than 28 decoded bytes
  // cannot hold a nonce and a tag, so such input is reported as damaged.
  auto roh = ausBase64(gespeichert.substr(std::min(kennung.size(), gespeichert.size())));
  if (!istGeschuetzt(gespeichert) || !roh || roh->size() < nonceLaenge + tagLaenge) {
    return basis::Fehlschlag("der gespeicherte Schlüssel ist beschädigt");
  }
  // A missing key file comes back as its own error, not as another user's key.
  auto geheimnis = ableiten(false);
  if (!geheimnis) return std::unexpected(geheimnis.error());
  auto* nonce = reinterpret_cast<const unsigned char*>(roh->data());
  std::string_view chiffre(roh->data() + nonceLaenge, roh->size() - nonceLaenge - tagLaenge);
  std::array<unsigned char, tagLaenge> tag{};
  std::copy_n(roh->data() + roh->size() - tagLaenge, tagLaenge, tag.begin());
  std::string klartext;
  // Every GCM failure, a tag mismatch included, is reported as another user's or computer's key.
  if (!gcm(false, *geheimnis, nonce, chiffre, klartext, tag.data())) {
    return basis::Fehlschlag("der Schlüssel gehört einem anderen Benutzer oder Rechner");
  }
  return klartext;
}

}  // namespace einstellungen
