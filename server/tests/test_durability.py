import threading
import time

from harness import ServerCase, comment_body


class KillDuringWrites(ServerCase):
    def test_kill_9_loses_no_acknowledged_write(self):
        created = self.create_share()
        slug = created["slug"]
        base = f"/v1/files/{slug}/annotations/"
        acked = []
        lock = threading.Lock()
        stop = threading.Event()

        def writer(n):
            i = 0
            while not stop.is_set():
                cid = f"k{n}-{i}"
                i += 1
                try:
                    status, _, _ = self.server.request("POST", base, comment_body(cid), timeout=5)
                except OSError:
                    return  # the server died mid-request: not acknowledged
                if status == 201:
                    with lock:
                        acked.append(cid)

        threads = [threading.Thread(target=writer, args=(n,)) for n in range(8)]
        for t in threads:
            t.start()
        time.sleep(1.5)
        self.server.kill9()
        stop.set()
        for t in threads:
            t.join()
        self.assertGreater(len(acked), 0)

        again = self.start()
        type(self).server = again
        _, _, got = again.request("GET", f"/v1/files/{slug}/")
        stored = {a["id"] for a in got["file"]["annotations"]}
        missing = set(acked) - stored
        self.assertEqual(missing, set())
