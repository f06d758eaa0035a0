/*
 * Gives tests a mail server that runs as a child process, plus the certificates it presents. A
 * Certificates object must exist first and outlive each Server, since the server's output folder
 * lies inside its temporary folder. The Server constructor starts the Python script and waits for
 * a port file; the test then sends to that port. The script and the fixture share nothing but
 * files: received() parses the numbered text files in the output folder again on each call.
 */
#pragma once
// A real SMTP server on 127.0.0.1 (tests/shared/smtp_server.py over aiosmtpd) on a free port, with a
// certificate authority and server certificates made for the test with openssl; what it received, read back.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/os/files.h"
#include "platform/os/process.h"

namespace smtptest {

// Turns %XX into the byte with that hex value, so "a%09b" gives a, tab, b. A percent sign with
// fewer than two characters after it is copied as it stands, and std::stoi throws when no hex
// digit follows.
inline std::string decodePercent(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '%' && i + 2 < s.size()) {
            out += static_cast<char>(std::stoi(s.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            out += s[i];
        }
    }
    return out;
}

// One message as the server parsed it.
struct Received {
    std::string mailFrom;
    std::vector<std::string> rcpt;
    bool tls = false;
    std::string auth;  // "LOGIN user" when the client logged in
    std::string from, to, subject, text, textCharset;
    // The bytes come from a separate file that the message's text file names.
    struct Attachment {
        std::string fileName, contentType, bytes;
    };
    std::vector<Attachment> attachments;
};

// A temporary folder with a certificate authority, a certificate for 127.0.0.1 and one for another name.
class Certificates {
public:
    Certificates() {
        std::string pattern = (std::filesystem::temp_directory_path() / "smtp-test-XXXXXX").string();
        // mkdtemp replaces the XXXXXX in place, so pattern holds the real folder name afterwards.
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
        folder = pattern;
        run({"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes", "-keyout",
             path("ca.key"), "-out", path("ca.pem"), "-days", "2", "-subj", "/CN=Autorita di prova"});
        // The authority must exist before this, because make() signs with ca.key. Only the name in
        // the certificate differs between the two, so "other" has a valid chain but fails a host
        // name check against 127.0.0.1.
        make("server", "IP:127.0.0.1");
        make("other", "DNS:altro.example");
    }
    ~Certificates() {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    std::string path(const std::string& name) const { return (folder / name).string(); }
    std::string ca() const { return path("ca.pem"); }

    std::filesystem::path folder;

private:
    static void run(const std::vector<std::string>& args) {
        if (os::runAndWait("openssl", args) != 0) throw std::runtime_error("openssl failed");
    }
    void make(const std::string& name, const std::string& altName) {
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before openssl reads it through -extfile.
        std::ofstream(path(name + ".ext")) << "subjectAltName=" << altName << "\nbasicConstraints=CA:FALSE\n";
        run({"req", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes", "-keyout",
             path(name + ".key"), "-out", path(name + ".csr"), "-subj", "/CN=" + name});
        // The extensions are given at signing, not in the request. -CAcreateserial creates the
        // authority's serial number file when there is none yet.
        run({"x509", "-req", "-in", path(name + ".csr"), "-CA", ca(), "-CAkey", path("ca.key"), "-CAcreateserial",
             "-out", path(name + ".pem"), "-days", "2", "-extfile", path(name + ".ext")});
    }
};

struct ServerOptions {
    std::string mode = "plain";          // plain, implicit, starttls, silent
    std::string certificate = "server";  // which certificate of the Certificates it shows
    std::string user = {};               // AUTH LOGIN required with this user and password when not empty
    std::string password = {};
    std::string refuse = {};             // a recipient it refuses
};

class Server {
public:
    Server(const Certificates& certs, const ServerOptions& options) : certs_(certs) {
        // The counter gives each server its own folder, even with the same mode, so neither a port
        // file nor messages of an earlier server can be taken for its own.
        out_ = certs.folder / ("out-" + options.mode + "-" + std::to_string(++counter()));
        std::filesystem::create_directories(out_);
        const std::string portFile = (out_ / "port").string();
        std::vector<std::string> args = {std::string(TEST_SOURCE_DIR) + "/tests/shared/smtp_server.py",
                                         "--mode", options.mode, "--out", out_.string(), "--port-file", portFile,
                                         "--cert", certs.path(options.certificate + ".pem"), "--key",
                                         certs.path(options.certificate + ".key")};
        if (!options.user.empty()) args.insert(args.end(), {"--user", options.user, "--password", options.password});
        if (!options.refuse.empty()) args.insert(args.end(), {"--refuse", options.refuse});
        // Debian's interpreter, the one python3-aiosmtpd is installed for.
        pid_ = os::startProcess("/usr/bin/python3", args);
        // Waits at most 200 times 25 ms, about 5 seconds, and goes on as soon as the file appears.
        for (int i = 0; i < 200 && !os::fileExists(portFile); ++i) os::sleepMs(25);
        if (!os::fileExists(portFile)) {
            // A constructor that throws never gets its destructor run, so the child has to be
            // ended here.
            stop();
            throw std::runtime_error("the test SMTP server did not start");
        }
        port = std::stoi(os::readBinaryFile(portFile));
    }
    ~Server() { stop(); }

    // Every message received so far, in order.
    std::vector<Received> received() const {
        std::vector<Received> all;
        // Files are numbered from 0.txt without gaps; the first missing number ends the list.
        for (int n = 0; std::filesystem::exists(out_ / (std::to_string(n) + ".txt")); ++n) {
            Received r;
            std::istringstream lines(os::readBinaryFile((out_ / (std::to_string(n) + ".txt")).string()));
            std::string line;
            while (std::getline(lines, line)) {
                const auto tab = line.find('\t');
                // A line is key, tab, value. The value is percent-decoded after the split, so an
                // encoded tab or line break in it can't disturb the parsing.
                const std::string key = line.substr(0, tab), value = decodePercent(line.substr(tab + 1));
                if (key == "mail_from") r.mailFrom = value;
                else if (key == "rcpt") r.rcpt.push_back(value);
                else if (key == "tls") r.tls = value == "1";
                else if (key == "auth") r.auth = value;
                else if (key == "from") r.from = value;
                else if (key == "to") r.to = value;
                else if (key == "subject") r.subject = value;
                else if (key == "text") r.text = value;
                else if (key == "text_charset") r.textCharset = value;
                else if (key == "attachment") {
                    // The value has the form name|type|path. For "a.pdf|application/pdf|/tmp/x"
                    // the bars are at 5 and 21, and the third part is a file whose content becomes
                    // the bytes.
                    const auto a = value.find('|'), b = value.find('|', a + 1);
                    r.attachments.push_back(
                        {value.substr(0, a), value.substr(a + 1, b - a - 1), os::readBinaryFile(value.substr(b + 1))});
                }
            }
            all.push_back(r);
        }
        return all;
    }

    int port = 0;

private:
    // The static local is one per program, even when several test sources include this header.
    static int& counter() {
        static int n = 0;
        return n;
    }
    void stop() {
        // kill() with 0 or -1 would signal a whole group of processes, so this guard matters. It
        // also makes a second call harmless.
        if (pid_ <= 0) return;
        ::kill(pid_, SIGTERM);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
    }
    const Certificates& certs_;
    std::filesystem::path out_;
    pid_t pid_ = -1;
};

}  // namespace smtptest
