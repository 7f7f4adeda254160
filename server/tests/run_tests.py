"""Runs the server's API tests against a built binary: run_tests.py path/to/juxtra-server."""

import os
import sys
import unittest

if __name__ == "__main__":
    os.environ["JUXTRA_SERVER_BIN"] = os.path.abspath(sys.argv[1])
    here = os.path.dirname(os.path.abspath(__file__))
    sys.path.insert(0, here)
    suite = unittest.defaultTestLoader.discover(here, pattern="test_*.py")
    result = unittest.TextTestRunner(verbosity=2).run(suite)
    sys.exit(0 if result.wasSuccessful() else 1)
