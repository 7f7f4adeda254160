#!/usr/bin/env python3
"""Writes the driver's answers to a fixed set of requests as golden files.

Usage: make_golden.py JUXTRA_ENGINE OUT_DIR
Each case is NAME.COMMAND.in (standard input) with NAME.COMMAND.expected next
to it: the exit status, standard error and standard output, in that order.
"""
import json
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", "..", ".."))


def table_requests():
    cases = json.load(open(os.path.join(ROOT, "engine/sheet/tests/table_cases.json")))["cases"]
    for i, case in enumerate(cases):
        for k, step in enumerate(case["steps"]):
            yield f"case{i:02d}-{k}", json.dumps(step["request"], ensure_ascii=False).encode()
    for name in ("small", "bad"):
        yield name, open(os.path.join(ROOT, f"engine/sheet/tests/cli/{name}.json"), "rb").read()
    numbers = [[ "id", "v"], [1, -0], [2, 1.0], [3, 1e2], [4, 0.1], [5, 1e21], [6, 1.5e-7],
               [7, 9007199254740993], [8, 18446744073709551616], [9, True], [10, None]]
    raw_numbers = '{"type":"diff","original":[["id","v"],["1","-0"],["2","1.00000000000000001"],' \
        '["3","123456789012345678901234567890"],["4","5e-324"],["5","-1.5E+3"]],' \
        '"modified":[["id","v"],[1,-0],[2,1.00000000000000001],[3,123456789012345678901234567890],' \
        '[4,5e-324],[5,-1.5E+3]],"flags":{"show_unchanged":true}}'
    yield "raw-numbers", raw_numbers.encode()
    yield "numbers", json.dumps({"type": "diff", "original": [numbers[0]] + [[r[0], "x"] for r in numbers[1:]],
                                 "modified": numbers, "flags": {"show_unchanged": True}}).encode()
    yield "ragged-rows", json.dumps({"type": "diff", "original": [["a", "b"], ["1"], ["2", "x", "y"], []],
                                     "modified": [["a", "b", "c"], ["1", "p"], ["2", "x"]], "flags": {}}).encode()
    truthy = [0, 1, "", "x", None, [], {}, 0.0, -1, True, False]
    for j, v in enumerate(truthy):
        yield f"flag-{j}", json.dumps({"type": "diff", "original": [["k", "v"], ["1", "a"], ["2", "b"]],
                                       "modified": [["k", "v"], ["1", "A"], ["2", "b"]],
                                       "flags": {"ignore_case": v, "show_unchanged": v, "always_show_header": v}}).encode()
    base = '"original":[["k","v"],["1","a"]],"modified":[["k","v"],["1","b"]]'
    texts = {
        "dup-keys": '{"type":"diff",' + base + ',"modified":[["k","v"],["1","c"]],"type":"diff"}',
        "unknown-fields": '{"type":"diff","x":{"y":[1,2,{"z":null}]},' + base + ',"flags":{"w":[true]}}',
        "no-flags": '{"type":"diff",' + base + '}',
        "flags-not-object": '{"type":"diff",' + base + ',"flags":[1]}',
        "render": '{"type":"render","flags":{}}',
        "no-type": '{' + base + '}',
        "cell-array": '{"type":"diff","original":[["k"],[["x"]]],"modified":[]}',
        "cell-object": '{"type":"diff","original":[["k"]],"modified":[[{"a":1}]]}',
        "row-not-array": '{"type":"diff","original":[["k"],"x"],"modified":[]}',
        "top-array": '[1,2]',
        "top-string": '"diff"',
        "empty": '',
        "truncated": '{"type":"diff","original":[["k"]],"modi',
        "trailing": '{"type":"diff","original":[],"modified":[]} x',
        "bad-literal": '{"type":"diff","original":[[tru]],"modified":[]}',
        "lone-surrogate": '{"type":"diff","original":[["\\ud800"]],"modified":[]}',
        "escapes": '{"type":"diff","original":[["k","v"],["1","a\\u00e9\\n\\"\\\\\\t\\u2192\\ud83d\\ude00"]],"modified":[["k","v"],["1","b\\u0000c"]],"flags":{}}',
        "bad-utf8": b'{"type":"diff","original":[["\xff"]],"modified":[]}',
        "deep-flag": '{"type":"diff","original":[],"modified":[],"flags":{"x":' + "[" * 70 + "]" * 70 + '}}',
        "deep-field": '{"type":"diff","original":[],"modified":[],"y":' + "[" * 70 + "]" * 70 + '}',
        "deep-cell": '{"type":"diff","original":[[' + "[" * 70 + "]" * 70 + ']],"modified":[]}',
        "depth-63": '{"type":"diff","original":[],"modified":[],"y":' + "[" * 62 + "]" * 62 + '}',
        "big-number": '{"type":"diff","original":[[1e999]],"modified":[]}',
        "trailing-comma-object": '{"type":"diff","original":[["a"]],"modified":[["b"]],}',
        "trailing-comma-row": '{"type":"diff","original":[["a",]],"modified":[["b"]]}',
        "trailing-comma-table": '{"type":"diff","original":[["a"],],"modified":[["b"]]}',
        "missing-comma": '{"type":"diff","original":[["a" "b"]],"modified":[["b"]]}',
        "missing-colon": '{"type":"diff","original" [["a"]],"modified":[["b"]]}',
        "unquoted-key": '{type:"diff","original":[["a"]],"modified":[["b"]]}',
        "nan": '{"type":"diff","original":[[NaN]],"modified":[["b"]]}',
        "leading-zero": '{"type":"diff","original":[[01]],"modified":[["b"]]}',
        "bare-dot": '{"type":"diff","original":[[1.]],"modified":[["b"]]}',
        "bare-minus": '{"type":"diff","original":[[-]],"modified":[["b"]]}',
        "plus": '{"type":"diff","original":[[+1]],"modified":[["b"]]}',
        "single-quotes": "{'type':'diff','original':[['a']],'modified':[['b']]}",
        "raw-tab-in-string": '{"type":"diff","original":[["a\tb"]],"modified":[["b"]]}',
        "raw-newline-in-key": '{"ty\npe":"diff","original":[],"modified":[]}',
        "bad-escape": '{"type":"diff","original":[["a\\x"]],"modified":[["b"]]}',
        "bom": b'\xef\xbb\xbf{"type":"diff","original":[["a"]],"modified":[["b"]]}',
        "comment": '{"type":"diff",/* c */"original":[["a"]],"modified":[["b"]]}',
        "two-documents": '{"type":"diff","original":[],"modified":[]}{}',
        "unclosed-string": '{"type":"diff","original":[["a]],"modified":[["b"]]}',
        "null-in-flags": '{"type":"diff","original":[["a"]],"modified":[["b"]],"flags":null}',
        "type-number": '{"type":1,"original":[["a"]],"modified":[["b"]]}',
        "deep-flag-63": '{"type":"diff","original":[],"modified":[],"flags":{"x":' + "[" * 62 + "]" * 62 + '}}',
        "deep-flag-64": '{"type":"diff","original":[],"modified":[],"flags":{"x":' + "[" * 63 + "]" * 63 + '}}',
        "whitespace": ' \n\t{ "type" : "diff" , "original" : [ [ "a" ] ] , "modified" : [ [ "b" ] ] }\n ',
    }
    for name, text in texts.items():
        yield name, text if isinstance(text, bytes) else text.encode()


def word_requests():
    cases = json.load(open(os.path.join(ROOT, "engine/text/tests/word_cases.json")))["cases"]
    for i, case in enumerate(cases):
        yield f"case{i:02d}", json.dumps({"a": case["a"], "b": case["b"]}, ensure_ascii=False).encode()
    texts = {
        "scalars": '{"a":[1,1.0,1e2,-0,0.5,true,false,null,"1",12345678901234567890,1E-7],'
                   '"b":[1,"1.0",100,0,0.50,"true",false,"null",1,12345678901234567890,1e-7]}',
        "escapes": '{"a":["a\\u00e9","x\\u0000y","\\ud83d\\ude00"],"b":["a\u00e9","x","\\ud83d\\ude00"]}',
        "extra-field": '{"c":{"d":[1]},"a":["x"],"b":["y"]}',
        "dup-keys": '{"a":["x"],"b":["y"],"a":["y"]}',
        "b-not-array": '{"a":["x"],"b":"x"}',
        "missing-a": '{"b":[]}',
        "nested-key": '{"a":[["x"]],"b":[]}',
        "object-key": '{"a":[],"b":[{"x":1}]}',
        "top-array": '["x"]',
        "truncated": '{"a":["x"]',
        "big-number": '{"a":[1e999],"b":[]}',
        "deep": '{"a":' + "[" * 70 + "]" * 70 + ',"b":[]}',
        "deep-extra": '{"a":[],"b":[],"c":' + "[" * 70 + "]" * 70 + '}',
        "empty": '',
        "lone-surrogate": '{"a":["\\udc00"],"b":[]}',
        "trailing-comma": '{"a":["x",],"b":[]}',
        "trailing-text": '{"a":[],"b":[]} []',
        "raw-tab": '{"a":["x\ty"],"b":[]}',
        "numbers-edge": '{"a":[1.5e308,-1e-320,0.1e1,1E+2,-0.0,100000000000000000000000],"b":[]}',
        "deep-63": '{"a":[],"b":[],"c":' + "[" * 62 + "]" * 62 + '}',
        "deep-64": '{"a":[],"b":[],"c":' + "[" * 63 + "]" * 63 + '}',
    }
    for name, text in texts.items():
        yield name, text.encode()


def main():
    engine, out = sys.argv[1], sys.argv[2]
    os.makedirs(out, exist_ok=True)
    for command, requests in (("table", table_requests()), ("word", word_requests())):
        for name, data in requests:
            run = subprocess.run([engine, command], input=data, capture_output=True)
            stem = os.path.join(out, f"{name}.{command}")
            with open(f"{stem}.in", "wb") as f:
                f.write(data)
            with open(f"{stem}.expected", "wb") as f:
                f.write(b"status %d\n--- stderr\n%s--- stdout\n%s" % (run.returncode, run.stderr, run.stdout))


if __name__ == "__main__":
    main()
