/*
 * Encrypts short secrets into printable text and back with a random key kept in the user's
 * configuration folder. protectSecret loads the key, creating folder and file when there is none,
 * then encrypts and encodes; unprotectSecret undoes the steps in reverse and does not create a
 * key. The two must agree on the prefix and on the order of nonce, authentication tag and
 * ciphertext. Changing the key file or its location makes texts stored earlier unreadable.
 */
#include "platform/os/secrets.h"

#include <fcntl.h>
#include <pwd.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace os {
namespace {

constexpr const char* kPrefix = "enc1:";
// Must equal the length of kPrefix: it is used both to test for the prefix and to cut it off.
constexpr size_t kPrefixSize = 5;

using Key = std::array<unsigned char, crypto_secretbox_KEYBYTES>;

// Wipes the key from memory when it goes out of scope.
struct KeyGuard {
    Key key{};
    ~KeyGuard() { sodium_memzero(key.data(), key.size()); }
};

[[noreturn]] void fail(const std::string& what) { throw std::runtime_error(what + ": " + std::strerror(errno)); }

void initSodium() {
    static const bool ok = sodium_init() >= 0;
    if (!ok) throw std::runtime_error("libsodium could not be initialised");
}

std::string homeFolder() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    const passwd* pw = ::getpwuid(::getuid());
    if (!pw || !pw->pw_dir) throw std::runtime_error("the user has no home folder");
    return pw->pw_dir;
}

std::string configFolder() {
    // An empty or relative value is ignored, so the key's place does not depend on the current
    // folder.
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg == '/') return std::string(xdg) + "/quiescia";
    return homeFolder() + "/.config/quiescia";
}

void makeFolders(const std::string& folder) {
    // Creates the parents first: for "/home/a/.config" it tries "/home", "/home/a" and then the
    // whole path, where find gives npos and substr takes everything. The search starts at 1 to
    // skip the root, and folders already there are accepted.
    for (size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
        const std::string part = folder.substr(0, slash);
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) fail("cannot create " + part);
        if (slash == std::string::npos) return;
    }
}

// Reads the key; false when there is no key file yet.
bool readKey(const std::string& path, Key& key) {
    // O_NOFOLLOW makes the open fail when the key file's name is a symbolic link.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) {
        if (errno == ENOENT) return false;
        fail("cannot open " + path);
    }
    struct stat st {};
    // Inspects the open descriptor, not the path, so the checks apply to the very file that is
    // read below.
    bool ok = ::fstat(fd, &st) == 0;
    if (ok && (!S_ISREG(st.st_mode) || st.st_uid != ::getuid() || (st.st_mode & 077) != 0)) {
        ::close(fd);
        throw std::runtime_error(path + " must be a file of this user that nobody else can read (mode 0600)");
    }
    ssize_t n = ok ? ::read(fd, key.data(), key.size()) : -1;
    char extra;
    // One more byte is tried because a longer file would otherwise pass as a key cut to size.
    bool longer = ok && ::read(fd, &extra, 1) > 0;
    ::close(fd);
    if (n != static_cast<ssize_t>(key.size()) || longer) throw std::runtime_error(path + " is not a secret key");
    return true;
}

// Writes a new key beside the final name and links it into place, so that two programs starting together
// agree on one key: the second link fails and that program reads the first one's key.
void createKey(const std::string& path) {
    Key key;
    randombytes_buf(key.data(), key.size());
    std::string temp = path + ".XXXXXX";
    int fd = ::mkostemp(temp.data(), O_CLOEXEC);  // mode 0600
    if (fd < 0) fail("cannot create " + temp);
    // The bytes are flushed to disk before the link, so the final name does not appear ahead of a
    // complete key.
    bool ok = ::write(fd, key.data(), key.size()) == static_cast<ssize_t>(key.size()) && ::fsync(fd) == 0;
    sodium_memzero(key.data(), key.size());
    // close stands first so that it runs even when the write has failed.
    ok = ::close(fd) == 0 && ok;
    // link refuses an existing name, where rename would replace it and lose a key that may already
    // be in use. EEXIST therefore counts as success below.
    int linkErr = ok && ::link(temp.c_str(), path.c_str()) != 0 ? errno : 0;
    ::unlink(temp.c_str());
    if (!ok) fail("cannot write " + temp);
    if (linkErr != 0 && linkErr != EEXIST) {
        // The unlink above may have changed errno, which fail reports.
        errno = linkErr;
        fail("cannot create " + path);
    }
}

void loadKey(Key& key) {
    const std::string path = secretKeyPath();
    if (readKey(path, key)) return;
    makeFolders(configFolder());
    createKey(path);
    // Reads the file back instead of keeping the generated bytes, since another program's key may
    // have won.
    if (!readKey(path, key)) throw std::runtime_error("the secret key vanished: " + path);
}

}  // namespace

std::string secretKeyPath() { return configFolder() + "/secret.key"; }

bool isProtectedSecret(const std::string& stored) { return stored.compare(0, kPrefixSize, kPrefix) == 0; }

std::string protectSecret(const std::string& plain) {
    initSodium();
    // Declared before the key is loaded, so that the wipe also happens when a later step throws.
    KeyGuard guard;
    loadKey(guard.key);
    // Holds the nonce, then the tag, then the ciphertext, which is as long as the plain text. With
    // a 24-byte nonce and a 16-byte tag, an 8-byte secret makes 48 bytes, or 64 Base64 characters
    // after the prefix.
    std::string box(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + plain.size(), '\0');
    auto* nonce = reinterpret_cast<unsigned char*>(box.data());
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES, reinterpret_cast<const unsigned char*>(plain.data()),
                          plain.size(), nonce, guard.key.data());
    std::string text(sodium_base64_ENCODED_LEN(box.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
    sodium_bin2base64(text.data(), text.size(), nonce, box.size(), sodium_base64_VARIANT_ORIGINAL);
    // The encoded length includes a terminating zero, which must not stay in the string.
    text.resize(std::strlen(text.c_str()));
    return kPrefix + text;
}

std::optional<std::string> unprotectSecret(const std::string& stored) {
    if (!isProtectedSecret(stored)) return std::nullopt;
    initSodium();
    const std::string text = stored.substr(kPrefixSize);
    // Decoded Base64 is shorter than its text, so this size is enough.
    std::string box(text.size(), '\0');
    size_t size = 0;
    const char* end = nullptr;
    // Because end is passed, decoding may stop at a foreign character and still succeed, so end
    // must be compared with the text's end. The minimum size keeps the subtraction for plain from
    // wrapping round; an empty secret meets it exactly.
    if (sodium_base642bin(reinterpret_cast<unsigned char*>(box.data()), box.size(), text.data(), text.size(), nullptr,
                          &size, &end, sodium_base64_VARIANT_ORIGINAL) != 0 ||
        end != text.data() + text.size() || size < crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES)
        return std::nullopt;
    KeyGuard guard;
    if (!readKey(secretKeyPath(), guard.key)) return std::nullopt;  // no key: nothing was protected here
    const auto* nonce = reinterpret_cast<const unsigned char*>(box.data());
    std::string plain(size - crypto_secretbox_NONCEBYTES - crypto_secretbox_MACBYTES, '\0');
    // The tag is verified before anything is decrypted, so altered text or a different key fails
    // here instead of giving garbage.
    if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(plain.data()), nonce + crypto_secretbox_NONCEBYTES,
                                   size - crypto_secretbox_NONCEBYTES, nonce, guard.key.data()) != 0)
        return std::nullopt;
    return plain;
}

}  // namespace os
