#!/usr/bin/env python3
"""A loopback HTTP server for the services' tests.

Usage: loopback_server.py DIR

Listens on 127.0.0.1 on a free port and prints "PORT <n>" once it is ready. Every request is
appended to DIR/requests.jsonl (method, path, query, headers in lower case, body). Answers come
from DIR/routes.json, read on every request: {"/path": [answer, ...]} where the n-th request to
a path gets the n-th answer (the last one repeats). An answer is
  {"status": 200, "headers": {"ETag": "\"v1\""}, "body": "...", "repeat": N, "delay": 0.5}
("repeat" sends the body N times; "delay" waits that many seconds first).

Paths under /fis/ and /rc/ that routes.json does not name are a fake of Firebase's
installations and Remote Config endpoints, set up by DIR/firebase.json:
  {"project": "p", "app_id": "1:2:web:3", "api_key": "k", "expires_in": "604800s",
   "entries": {...}, "etag": "\"e1\"", "answer": {...}}
It checks each request as the real endpoints do and answers 400, 401, 403 or 404 with an
error document when a request is malformed. "answer" holds fields that replace those of the
registration's answer (a server that answers with values of its own choosing).
"""
import json
import os
import re
import secrets
import sys
import threading
import time
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer
from urllib.parse import parse_qs, urlsplit

DIR = sys.argv[1]
LOCK = threading.Lock()
COUNTS = {}
INSTALLATIONS = {}  # fid -> {"refresh": ..., "tokens": {token: expiry}}


def read_json(name, default):
    try:
        with open(os.path.join(DIR, name)) as f:
            return json.load(f)
    except FileNotFoundError:
        return default


def error(status, text, message):
    return {"status": status, "body": json.dumps({"error": {"code": status, "message": message, "status": text}})}


def issue_token(fid, config):
    token = "auth-" + secrets.token_hex(8)
    seconds = int(config.get("expires_in", "604800s").rstrip("s"))
    INSTALLATIONS[fid]["tokens"][token] = time.time() + seconds
    return {"token": token, "expiresIn": config.get("expires_in", "604800s")}


def firebase(method, path, query, headers, body):
    config = read_json("firebase.json", None)
    if config is None:
        return error(404, "NOT_FOUND", "no fake Firebase configured")
    if method != "POST":
        return error(405, "METHOD_NOT_ALLOWED", "POST only")
    try:
        document = json.loads(body or "null")
    except ValueError:
        return error(400, "INVALID_ARGUMENT", "body is not JSON")
    project = config["project"]
    base = "/fis/v1/projects/%s/installations" % project
    if path == base:
        if headers.get("x-goog-api-key") != config["api_key"]:
            return error(400, "INVALID_ARGUMENT", "API key not valid")
        if not headers.get("content-type", "").startswith("application/json"):
            return error(400, "INVALID_ARGUMENT", "not JSON")
        fid = (document or {}).get("fid", "")
        if not re.fullmatch(r"[cdef][A-Za-z0-9_-]{21}", fid):
            return error(400, "INVALID_ARGUMENT", "bad fid")
        if document.get("authVersion") != "FIS_v2" or document.get("appId") != config["app_id"] \
                or not document.get("sdkVersion"):
            return error(400, "INVALID_ARGUMENT", "bad installation request")
        with LOCK:
            INSTALLATIONS[fid] = {"refresh": "refresh-" + secrets.token_hex(8), "tokens": {}}
            answer = {"name": "projects/%s/installations/%s" % (project, fid), "fid": fid,
                      "refreshToken": INSTALLATIONS[fid]["refresh"], "authToken": issue_token(fid, config)}
            answer.update(config.get("answer", {}))
        return {"status": 200, "body": json.dumps(answer)}
    match = re.fullmatch(re.escape(base) + r"/([A-Za-z0-9_-]+)/authTokens:generate", path)
    if match:
        if headers.get("x-goog-api-key") != config["api_key"]:
            return error(400, "INVALID_ARGUMENT", "API key not valid")
        fid = match.group(1)
        with LOCK:
            if fid not in INSTALLATIONS:
                return error(404, "NOT_FOUND", "no such installation")
            if headers.get("authorization") != "FIS_v2 " + INSTALLATIONS[fid]["refresh"]:
                return error(401, "UNAUTHENTICATED", "bad refresh token")
            if not isinstance((document or {}).get("installation"), dict) \
                    or not document["installation"].get("sdkVersion"):
                return error(400, "INVALID_ARGUMENT", "bad token request")
            return {"status": 200, "body": json.dumps(issue_token(fid, config))}
    if path == "/rc/v1/projects/%s/namespaces/firebase:fetch" % project:
        if query.get("key") != [config["api_key"]]:
            return error(400, "INVALID_ARGUMENT", "API key not valid")
        document = document or {}
        fid = document.get("app_instance_id", "")
        with LOCK:
            tokens = INSTALLATIONS.get(fid, {}).get("tokens", {})
            if tokens.get(document.get("app_instance_id_token"), 0) < time.time():
                return error(403, "PERMISSION_DENIED", "bad installation token")
        if document.get("app_id") != config["app_id"] or not document.get("sdk_version") \
                or not document.get("language_code"):
            return error(400, "INVALID_ARGUMENT", "bad fetch request")
        etag = config.get("etag", '"e1"')
        if headers.get("if-none-match") == etag:
            return {"status": 304, "headers": {"ETag": etag}, "body": ""}
        answer = {"entries": config.get("entries", {}), "state": "UPDATE", "templateVersion": "1"}
        if "state" in config:
            answer = {"state": config["state"]}
        return {"status": 200, "headers": {"ETag": etag}, "body": json.dumps(answer)}
    return error(404, "NOT_FOUND", "no such endpoint")


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def handle_any(self):
        parts = urlsplit(self.path)
        length = int(self.headers.get("Content-Length") or 0)
        body = self.rfile.read(length).decode("utf-8", "replace") if length else ""
        headers = {k.lower(): v for k, v in self.headers.items()}
        with LOCK:
            with open(os.path.join(DIR, "requests.jsonl"), "a") as f:
                f.write(json.dumps({"method": self.command, "path": parts.path, "query": parts.query,
                                    "headers": headers, "body": body}) + "\n")
            n = COUNTS.get(parts.path, 0)
            COUNTS[parts.path] = n + 1
        routes = read_json("routes.json", {})
        if parts.path in routes:
            answers = routes[parts.path]
            answer = answers[min(n, len(answers) - 1)]
        elif parts.path.startswith("/fis/") or parts.path.startswith("/rc/"):
            answer = firebase(self.command, parts.path, parse_qs(parts.query), headers, body)
        else:
            answer = {"status": 404, "body": "not found"}
        time.sleep(answer.get("delay", 0))
        payload = answer.get("body", "").encode() * answer.get("repeat", 1)
        try:
            self.send_response(answer.get("status", 200))
            for name, value in answer.get("headers", {}).items():
                self.send_header(name, value)
            self.send_header("Content-Length", str(len(payload)))
            self.end_headers()
            if self.command != "HEAD" and answer.get("status", 200) not in (204, 304):
                self.wfile.write(payload)
        except (BrokenPipeError, ConnectionResetError):
            pass

    do_GET = do_POST = do_PUT = do_HEAD = handle_any


def main():
    server = ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    server.daemon_threads = True
    print("PORT %d" % server.server_address[1], flush=True)
    server.serve_forever()


if __name__ == "__main__":
    main()
