"""scripts/serve-web.sh serving a web build, for tests and benchmarks."""
import os
import subprocess

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")


class Server:
    """scripts/serve-web.sh on a free port of 127.0.0.1."""

    def __init__(self, web_dir):
        env = dict(os.environ, KORVO_WEB_BUILD_DIR=web_dir)
        self.process = subprocess.Popen([os.path.join(ROOT, "scripts", "serve-web.sh"), "--port", "0", "--quiet"],
                                        stdout=subprocess.PIPE, text=True, env=env)
        line = self.process.stdout.readline()
        if ":" not in line:
            raise AssertionError(f"serve-web.sh did not start: {line!r}")
        port = int(line.split("http://", 1)[1].split("/", 1)[0].rsplit(":", 1)[1])
        self.url = f"http://127.0.0.1:{port}/"

    def stop(self):
        if self.process.poll() is None:
            self.process.terminate()
            self.process.wait(timeout=15)
