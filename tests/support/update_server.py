#!/usr/bin/env python3
"""Loopback server for the update tests: one https and one plain-http listener on 127.0.0.1.

Usage: update_server.py ROOT CERT KEY. Prints "HTTPS_PORT HTTP_PORT" on its first line, then serves until
killed. Each request reads ROOT/routes.json, a map from path to a route:
  {"file": name under ROOT, "status": 200, "reason": status line text, "location": redirect target,
   "chunked": bool,
   "throttle": bool (small pieces with pauses), "drop": bool (ends the connection mid-body),
   "length": bool (send Content-Length, default true)}
Every request is logged to ROOT/requests.log as "path<TAB>User-Agent".
"""
import http.server
import json
import os
import socketserver
import ssl
import sys
import threading
import time

ROOT, CERT, KEY = sys.argv[1:4]


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def do_GET(self):
        with open(os.path.join(ROOT, "requests.log"), "a") as log:
            log.write("%s\t%s\n" % (self.path, self.headers.get("User-Agent", "")))
        try:
            with open(os.path.join(ROOT, "routes.json")) as f:
                routes = json.load(f)
        except OSError:
            routes = {}
        route = routes.get(self.path)
        if route is None:
            self.send_response(404)
            self.send_header("Content-Length", "0")
            self.end_headers()
            return
        if "location" in route:
            self.send_response(route.get("status", 302))
            self.send_header("Location", route["location"])
            self.send_header("Content-Length", "0")
            self.end_headers()
            return
        with open(os.path.join(ROOT, route["file"]), "rb") as f:
            body = f.read()
        self.send_response(route.get("status", 200), route.get("reason"))
        self.send_header("Content-Type", "application/octet-stream")
        if route.get("chunked"):
            self.send_header("Transfer-Encoding", "chunked")
            self.end_headers()
            for i in range(0, len(body), 4096):
                piece = body[i:i + 4096]
                self.wfile.write(b"%x\r\n%s\r\n" % (len(piece), piece))
            self.wfile.write(b"0\r\n\r\n")
            return
        if route.get("length", True):
            self.send_header("Content-Length", str(len(body)))
        else:
            # Without a length the body ends where the connection does.
            self.send_header("Connection", "close")
            self.close_connection = True
        self.end_headers()
        if route.get("drop"):
            self.wfile.write(body[: len(body) // 2])
            self.wfile.flush()
            self.close_connection = True
            self.connection.shutdown(2)
            return
        if route.get("throttle"):
            for i in range(0, len(body), 1024):
                self.wfile.write(body[i:i + 1024])
                self.wfile.flush()
                time.sleep(0.01)
            return
        self.wfile.write(body)


class Server(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True


secure = Server(("127.0.0.1", 0), Handler)
context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
context.load_cert_chain(CERT, KEY)
secure.socket = context.wrap_socket(secure.socket, server_side=True)
plain = Server(("127.0.0.1", 0), Handler)
print(secure.server_address[1], plain.server_address[1], flush=True)
threading.Thread(target=plain.serve_forever, daemon=True).start()
secure.serve_forever()
