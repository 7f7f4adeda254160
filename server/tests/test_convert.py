import io
import shutil
import unittest
import uuid
import zipfile

from harness import ServerCase


def tiny_docx(text):
    parts = {
        "[Content_Types].xml": (
            '<?xml version="1.0" encoding="UTF-8"?>'
            '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
            '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
            '<Default Extension="xml" ContentType="application/xml"/>'
            '<Override PartName="/word/document.xml" ContentType="application/vnd.openxmlformats-'
            'officedocument.wordprocessingml.document.main+xml"/></Types>'),
        "_rels/.rels": (
            '<?xml version="1.0" encoding="UTF-8"?>'
            '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
            '<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/'
            'relationships/officeDocument" Target="word/document.xml"/></Relationships>'),
        "word/document.xml": (
            '<?xml version="1.0" encoding="UTF-8"?>'
            '<w:document xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main">'
            f'<w:body><w:p><w:r><w:t>{text}</w:t></w:r></w:p></w:body></w:document>'),
    }
    buf = io.BytesIO()
    with zipfile.ZipFile(buf, "w") as z:
        for name, data in parts.items():
            z.writestr(name, data)
    return buf.getvalue()


def multipart(field, filename, data, ctype="application/octet-stream"):
    boundary = "jx" + uuid.uuid4().hex
    head = (f"--{boundary}\r\nContent-Disposition: form-data; name=\"{field}\"; "
            f"filename=\"{filename}\"\r\nContent-Type: {ctype}\r\n\r\n").encode()
    body = head + data + f"\r\n--{boundary}--\r\n".encode()
    return body, {"Content-Type": f"multipart/form-data; boundary={boundary}"}


class Convert(ServerCase):
    def post(self, field, filename, data):
        body, headers = multipart(field, filename, data)
        return self.server.request("POST", "/v1/convert", raw=body, headers=headers, timeout=200)

    @unittest.skipUnless(shutil.which("soffice"), "LibreOffice is not installed")
    def test_docx_becomes_pdf(self):
        status, headers, body = self.post("document", "Report Draft.DOCX", tiny_docx("Hello"))
        self.assertEqual(status, 200, body)
        self.assertEqual(headers["content-type"], "application/pdf")
        self.assertTrue(body.startswith(b"%PDF-"))

    def test_refusals(self):
        limit = 26_214_400
        cases = [
            (("document", "big.docx", b"x" * (limit + 1)), 413),
            (("document", "notes.txt", b"plain"), 415),
            (("document", "README", b"plain"), 415),
            (("file", "a.docx", b"x"), 400),
            (("document", "empty.docx", b""), 400),
        ]
        for args, status in cases:
            self.assert_failure(self.post(*args), status)
        self.assert_failure(self.server.request(
            "POST", "/v1/convert", raw=b"x", headers={"Content-Type": "application/pdf"}), 415)
