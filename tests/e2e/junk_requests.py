# SPDX-License-Identifier: GPL-3.0-or-later
"""Sends the teacher's journal many requests that are not a pupil's message, as a broken or hostile
machine of the classroom might: bytes that are not HTTP, requests for other paths, bodies that are not a
message, a message with a made-up attempt, a Content-Length far over the limit with no body, a header
line of 8 KiB, requests left half written. Several connections at a time. Prints one line of counts:
how many requests were sent and how the journal answered them (by status code; "none" where the
connection closed without an answer or no answer came within a few seconds). Only to the address
given, which the test makes inside its own network namespaces."""

import argparse
import collections
import concurrent.futures
import os
import socket
import sys
import uuid

STATE = (
    "storyquiz 1\nkind: state\nattempt: {attempt}\nmachine: pupil-junk\nstate: test\n"
    "pupil: Хтось Чужий\nquestion: 99\nleft: 120\n"
)


def post(path, body, extra=""):
    head = (
        f"POST {path} HTTP/1.1\r\nHost: journal\r\nContent-Type: text/plain; charset=utf-8\r\n"
        f"Content-Length: {len(body)}\r\n{extra}Connection: close\r\n\r\n"
    )
    return head.encode() + body


def junk(number):
    """The bytes of request number, and whether an answer is to be waited for."""
    kind = number % 8
    if kind == 0:
        return os.urandom(64 + number % 512), False
    if kind == 1:
        return b"GET /../../etc/passwd HTTP/1.1\r\nHost: journal\r\nConnection: close\r\n\r\n", True
    if kind == 2:
        return post("/report", os.urandom(200)), True
    if kind == 3:
        return post("/report", b"storyquiz 1\nkind: report\nattempt: ../../x\nmachine: a\nreport: eA==\n"), True
    if kind == 4:
        return post("/state", STATE.format(attempt=uuid.uuid4()).encode()), True
    if kind == 5:
        head = "POST /report HTTP/1.1\r\nHost: journal\r\nContent-Length: 100000000\r\n\r\n"
        return head.encode(), True
    if kind == 6:
        return b"POST /state HTTP/1.1\r\nX-Junk: " + b"j" * 8192 + b"\r\n\r\n", True
    return b"POST /report HTTP/1.1\r\nContent-Len", False


def send(host, port, number):
    data, answered = junk(number)
    try:
        with socket.create_connection((host, port), timeout=5) as connection:
            connection.sendall(data)
            if not answered:
                return "none"
            reply = connection.recv(64)
    except OSError:
        return "none"
    parts = reply.split(b" ", 2)
    if len(parts) >= 2 and parts[0].startswith(b"HTTP/"):
        return parts[1].decode(errors="replace")
    return "none"


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--host", required=True)
    parser.add_argument("--port", type=int, required=True)
    parser.add_argument("--count", type=int, default=10000)
    parser.add_argument("--connections", type=int, default=16)
    args = parser.parse_args()
    answers = collections.Counter()
    with concurrent.futures.ThreadPoolExecutor(args.connections) as pool:
        for answer in pool.map(lambda n: send(args.host, args.port, n), range(args.count)):
            answers[answer] += 1
    print(f"requests={args.count} " + " ".join(f"{k}={v}" for k, v in sorted(answers.items())))
    return 0


if __name__ == "__main__":
    sys.exit(main())
