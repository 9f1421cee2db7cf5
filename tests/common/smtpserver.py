"""An SMTP server for the sending tests, on 127.0.0.1.

It takes AUTH LOGIN with one user and password when they are given, offers
STARTTLS or speaks TLS from the start with a certificate when one is given,
refuses with 550 the recipients named with --reject, and keeps every message
it accepts as a file in the output folder: NNNN.eml with the message as
received and NNNN.json with the envelope (sender, recipients, login)."""

import argparse
import json
import os
import ssl
import sys
import threading

from aiosmtpd.controller import Controller
from aiosmtpd.smtp import AuthResult, LoginPassword


class Recorder:
    def __init__(self, folder, rejected):
        self.folder = folder
        self.rejected = {address.lower() for address in rejected}
        self.count = 0
        self.lock = threading.Lock()

    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        if address.lower() in self.rejected:
            return "550 5.1.1 No such user here"
        envelope.rcpt_tos.append(address)
        return "250 OK"

    async def handle_DATA(self, server, session, envelope):
        with self.lock:
            self.count += 1
            stem = os.path.join(self.folder, "%04d" % self.count)
        with open(stem + ".eml", "wb") as message:
            message.write(envelope.original_content)
        envelope_data = {"from": envelope.mail_from, "to": envelope.rcpt_tos,
                         "login": session.auth_data.login.decode() if session.authenticated else ""}
        with open(stem + ".json.part", "w") as data:
            json.dump(envelope_data, data)
        os.rename(stem + ".json.part", stem + ".json")
        return "250 Message accepted"


class Login:
    def __init__(self, user, password):
        self.user = user.encode()
        self.password = password.encode()

    def __call__(self, server, session, envelope, mechanism, auth_data):
        ok = (mechanism == "LOGIN" and isinstance(auth_data, LoginPassword)
              and auth_data.login == self.user and auth_data.password == self.password)
        return AuthResult(success=ok, handled=False, auth_data=auth_data)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--port", type=int, required=True)
    parser.add_argument("--out", required=True)
    parser.add_argument("--user")
    parser.add_argument("--password")
    parser.add_argument("--cert")
    parser.add_argument("--key")
    parser.add_argument("--implicit-tls", action="store_true")
    parser.add_argument("--reject", action="append", default=[])
    options = parser.parse_args()

    context = None
    if options.cert:
        context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
        context.load_cert_chain(options.cert, options.key)
    parameters = {"hostname": "127.0.0.1", "port": options.port,
                  "auth_require_tls": False, "data_size_limit": 0}
    if options.user:
        parameters["authenticator"] = Login(options.user, options.password)
        parameters["auth_required"] = True
        parameters["auth_exclude_mechanism"] = ["PLAIN"]
    if context and options.implicit_tls:
        parameters["ssl_context"] = context
    elif context:
        parameters["tls_context"] = context
        parameters["require_starttls"] = True
    controller = Controller(Recorder(options.out, options.reject), **parameters)
    controller.start()
    print("READY", flush=True)
    try:
        sys.stdin.read()  # runs until the test closes the pipe or ends the process
    finally:
        controller.stop()


if __name__ == "__main__":
    main()
