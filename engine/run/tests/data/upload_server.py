#!/usr/bin/env python3
"""A collecting server for the upload tests, on a free port of 127.0.0.1.

    upload_server.py <record file> <status> <reply file>

Answers every POST with the status and the reply file's bytes, and appends to the record file, per request,
the line "request <path> <1 when the whole reply went out, else 0>", one line "part <name> <file name> <content
in hexadecimal>" per form part, and the line "end". Writes its port on descriptor 3 once it listens.
"""

import email.parser
import email.policy
import http.server
import os
import sys

record_path, status, reply_path = sys.argv[1], int(sys.argv[2]), sys.argv[3]
with open(reply_path, "rb") as reply_file:
    reply = reply_file.read()


def read_parts(content_type, body):
    message = email.parser.BytesParser(policy=email.policy.default).parsebytes(
        b"Content-Type: " + content_type.encode() + b"\r\n\r\n" + body)
    parts = []
    for part in message.iter_parts():
        parts.append({
            "name": part.get_param("name", header="content-disposition"),
            "filename": part.get_filename(),
            "content": part.get_payload(decode=True).hex(),
        })
    return parts


class Handler(http.server.BaseHTTPRequestHandler):
    def do_POST(self):
        body = self.rfile.read(int(self.headers.get("Content-Length", "0")))
        parts = read_parts(self.headers.get("Content-Type", ""), body)
        self.send_response(status)
        self.send_header("Content-Length", str(len(reply)))
        self.end_headers()
        try:
            self.wfile.write(reply)
            self.wfile.flush()
            replied = 1
        except OSError:
            replied = 0
        lines = [f"request {self.path} {replied}"]
        lines += [f"part {part['name']} {part['filename']} {part['content'] or '-'}" for part in parts]
        with open(record_path, "a") as record:
            record.write("\n".join(lines + ["end"]) + "\n")

    def log_message(self, *arguments):
        pass


server = http.server.HTTPServer(("127.0.0.1", 0), Handler)
with os.fdopen(3, "w") as ready:
    ready.write(f"{server.server_address[1]}\n")
server.serve_forever()
