// The certificate check, against a TLS server whose certificate nobody vouches for. It needs
// OpenSSL for the server, which only the Linux build has.
#include <gtest/gtest.h>
#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <memory>
#include <thread>

#include "quelle/http.h"

namespace quelle {
namespace {

using namespace std::chrono_literals;

// A fresh P-256 key and a certificate signed with that same key, so it names itself as issuer and
// no trust store holds it. Both pointers release through OpenSSL's free functions.
struct Selbstsigniert {
  std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> schluessel{EVP_EC_gen("P-256"),
                                                                 EVP_PKEY_free};
  std::unique_ptr<X509, decltype(&X509_free)> zertifikat{X509_new(), X509_free};

  // Made for 127.0.0.1, so that only the missing trust can fail it.
  Selbstsigniert() {
    X509* z = zertifikat.get();
    // The value 2 means X.509 v3, which the subjectAltName extension needs.
    X509_set_version(z, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(z), 1);
    // Valid from an hour ago to an hour ahead, so the clock cannot be the reason for a rejection.
    X509_gmtime_adj(X509_getm_notBefore(z), -3600);
    X509_gmtime_adj(X509_getm_notAfter(z), 3600);
    X509_set_pubkey(z, schluessel.get());
    X509_NAME* name = X509_get_subject_name(z);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
    // The issuer is the subject itself, which makes the certificate self-signed.
    X509_set_issuer_name(z, name);
    X509V3_CTX kontext;
    X509V3_set_ctx_nodb(&kontext);
    X509V3_set_ctx(&kontext, z, z, nullptr, nullptr, 0);
    X509_EXTENSION* san =
        X509V3_EXT_conf_nid(nullptr, &kontext, NID_subject_alt_name, "IP:127.0.0.1");
    X509_add_ext(z, san, -1);
    X509_EXTENSION_free(san);
    // Signing comes last, because the signature covers every field and extension set before it.
    X509_sign(z, schluessel.get(), EVP_sha256());
  }
};

TEST(HttpTls, ZertifikatOhneVertrauenWirdAbgelehnt) {
  Selbstsigniert tls;
  // Key generation or X509_new can return null.
  ASSERT_TRUE(tls.schluessel && tls.zertifikat);
  httplib::SSLServer server(tls.zertifikat.get(), tls.schluessel.get());
  ASSERT_TRUE(server.is_valid());
  int anfragen = 0;
  server.Get("/x", [&](const httplib::Request&, httplib::Response& antwort) {
    ++anfragen;
    antwort.set_content("{}", "application/json");
  });
  // Binding to port 0 before listening gives a known port that is already open before the thread
  // starts.
  int port = server.bind_to_any_port("127.0.0.1");
  ASSERT_GT(port, 0);
  std::thread faden([&] { server.listen_after_bind(); });
  while (!server.is_running()) std::this_thread::sleep_for(1ms);

  Anfrage anfrage;
  anfrage.adresse = "https://127.0.0.1:" + std::to_string(port) + "/x";
  anfrage.grenze = 1024;
  // Both Http modes are built separately, so each one must refuse the certificate.
  for (auto umleitungen : {Umleitungen::Folgen, Umleitungen::Zurueckgeben}) {
    auto antwort = Http(umleitungen).Senden(basis::Frist().Kind(30s), anfrage);
    ASSERT_FALSE(antwort);
    EXPECT_EQ(antwort.error().art, Ausfall::Art::NichtErreicht);
    EXPECT_NE(antwort.error().grund.Text().find("certificate"), std::string::npos)
        << antwort.error().grund.Text();
  }
  server.stop();
  faden.join();
  // The handler never ran: the handshake failed before any request reached the server.
  EXPECT_EQ(anfragen, 0);
}

}  // namespace
}  // namespace quelle
