#!/usr/bin/env python3
"""A loopback TCP proxy in front of a PostgreSQL Unix socket, for the
server benchmark: it counts connections and round trips (a reply from the
server after the client has sent), and can hold every chunk for a while in
each direction, as a network link at distance would.

    pgproxy.py SOCKET PORT STATS [--delay-ms RTT]

SOCKET is the server's socket file, PORT the loopback port to listen on,
STATS the file that gets "connections round_trips" whenever a connection
ends: the totals since the start, so a command's figures are the
difference between the file before it and after its connections closed."""
import argparse
import asyncio
import os


class Totals:
    def __init__(self, path):
        self.path = path
        self.connections = 0
        self.round_trips = 0

    def write(self):
        with open(self.path + ".tmp", "w") as out:
            out.write(f"{self.connections} {self.round_trips}\n")
        os.replace(self.path + ".tmp", self.path)


async def pump(reader, writer, delay, on_chunk):
    """Copies one direction, each chunk held `delay` seconds, in order."""
    queue = asyncio.Queue()

    async def send():
        while True:
            due, data = await queue.get()
            if data is None:
                break
            wait = due - asyncio.get_running_loop().time()
            if wait > 0:
                await asyncio.sleep(wait)
            writer.write(data)
            await writer.drain()
        writer.close()

    sender = asyncio.create_task(send())
    try:
        while True:
            data = await reader.read(65536)
            if not data:
                break
            on_chunk()
            queue.put_nowait((asyncio.get_running_loop().time() + delay, data))
    finally:
        queue.put_nowait((0, None))
        await sender


async def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("socket")
    parser.add_argument("port", type=int)
    parser.add_argument("stats")
    parser.add_argument("--delay-ms", type=float, default=0.0)
    args = parser.parse_args()
    totals = Totals(args.stats)
    one_way = args.delay_ms / 2000.0

    async def serve(client_reader, client_writer):
        server_reader, server_writer = await asyncio.open_unix_connection(args.socket)
        totals.connections += 1
        # Who sent last: a server chunk after a client one is a round trip.
        state = {"last": None}

        def from_client():
            state["last"] = "client"

        def from_server():
            if state["last"] == "client":
                totals.round_trips += 1
            state["last"] = "server"

        await asyncio.gather(pump(client_reader, server_writer, one_way, from_client),
                             pump(server_reader, client_writer, one_way, from_server),
                             return_exceptions=True)
        totals.write()

    server = await asyncio.start_server(serve, "127.0.0.1", args.port)
    totals.write()
    async with server:
        await server.serve_forever()


asyncio.run(main())
