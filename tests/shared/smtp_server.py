#!/usr/bin/env python3
"""A real SMTP server on 127.0.0.1 for the e-mail tests.

Modes: plain, implicit (TLS from the first byte), starttls (STARTTLS required), silent (accepts the connection
and never answers). Every message received is parsed and described in <out>/<n>.txt, one "key<TAB>value" line
each, values percent-encoded; the attachments' bytes go to <out>/<n>-<k>.bin. The port is written to the port
file once the server listens. The server ends on SIGTERM.
"""
import argparse
import asyncio
import email
import email.policy
import os
import signal
import ssl
import urllib.parse

from aiosmtpd.smtp import SMTP, AuthResult, LoginPassword


def quoted(value):
    return urllib.parse.quote(value if isinstance(value, str) else str(value), safe="")


class Recorder:
    def __init__(self, out, refuse):
        self.out = out
        self.refuse = refuse
        self.count = 0

    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        if address == self.refuse:
            return "550 5.1.1 <%s>: Recipient address rejected: User unknown" % address
        envelope.rcpt_tos.append(address)
        return "250 OK"

    async def handle_DATA(self, server, session, envelope):
        n = self.count
        self.count += 1
        message = email.message_from_bytes(envelope.original_content, policy=email.policy.default)
        lines = [("mail_from", envelope.mail_from)]
        lines += [("rcpt", r) for r in envelope.rcpt_tos]
        encrypted = server.transport.get_extra_info("ssl_object") is not None
        lines.append(("tls", "1" if encrypted else "0"))
        auth = getattr(session, "auth_data", None)
        if isinstance(auth, tuple):
            lines.append(("auth", "%s %s" % auth))
        for header in ("From", "To", "Subject"):
            lines.append((header.lower(), str(message.get(header, ""))))
        k = 0
        for part in message.walk():
            if part.is_multipart():
                continue
            if part.get_content_disposition() == "attachment":
                path = os.path.join(self.out, "%d-%d.bin" % (n, k))
                with open(path, "wb") as f:
                    f.write(part.get_payload(decode=True))
                lines.append(("attachment", "%s|%s|%s" % (part.get_filename(), part.get_content_type(), path)))
                k += 1
            elif part.get_content_type() == "text/plain":
                lines.append(("text", part.get_content()))
                lines.append(("text_charset", part.get_content_charset() or ""))
        tmp = os.path.join(self.out, "%d.tmp" % n)
        with open(tmp, "w", encoding="utf-8") as f:
            for key, value in lines:
                f.write("%s\t%s\n" % (key, quoted(value)))
        os.rename(tmp, os.path.join(self.out, "%d.txt" % n))
        return "250 Message accepted"


class Silent(asyncio.Protocol):
    def connection_made(self, transport):
        self.transport = transport


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--mode", required=True, choices=["plain", "implicit", "starttls", "silent"])
    parser.add_argument("--out", required=True)
    parser.add_argument("--port-file", required=True)
    parser.add_argument("--cert")
    parser.add_argument("--key")
    parser.add_argument("--user", default="")
    parser.add_argument("--password", default="")
    parser.add_argument("--refuse", default="")
    args = parser.parse_args()

    context = None
    if args.mode in ("implicit", "starttls"):
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(args.cert, args.key)

    def authenticator(server, session, envelope, mechanism, auth_data):
        ok = (isinstance(auth_data, LoginPassword) and auth_data.login.decode() == args.user
              and auth_data.password.decode() == args.password)
        if ok:
            return AuthResult(success=True, auth_data=(mechanism, auth_data.login.decode()))
        return AuthResult(success=False, handled=False)

    recorder = Recorder(args.out, args.refuse)

    def factory():
        if args.mode == "silent":
            return Silent()
        options = dict(hostname="prova.localhost", authenticator=authenticator if args.user else None,
                       auth_require_tls=args.mode == "starttls")
        if args.mode == "starttls":
            options.update(tls_context=context, require_starttls=True)
        return SMTP(recorder, **options)

    loop = asyncio.new_event_loop()
    asyncio.set_event_loop(loop)
    server = loop.run_until_complete(
        loop.create_server(factory, host="127.0.0.1", port=0, ssl=context if args.mode == "implicit" else None))
    port = server.sockets[0].getsockname()[1]
    with open(args.port_file + ".tmp", "w") as f:
        f.write(str(port))
    os.rename(args.port_file + ".tmp", args.port_file)
    loop.add_signal_handler(signal.SIGTERM, loop.stop)
    loop.run_forever()
    server.close()


if __name__ == "__main__":
    main()
