/*
 * Builds tiny Word and PowerPoint documents in memory, for tests that need input an office program
 * can really open. The two document functions place the caller's text into a fixed set of XML
 * parts and hand these to zip_stored. That function writes the entries one after another while
 * collecting the central directory, which it appends together with the end record. Both kinds of
 * entry header carry the checksum from crc32.
 */
#pragma once

// Minimal Office Open XML packages written as stored (uncompressed) ZIP archives.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace juxtra::testing {

// Bit-by-bit CRC-32 as ZIP uses it: it starts with all ones and inverts the result, so empty data
// gives 0.
inline uint32_t crc32(const std::string& data) {
  uint32_t crc = 0xFFFFFFFFu;
  // Must be unsigned: a negative char would be sign-extended and disturb the upper 24 bits in the
  // XOR.
  for (unsigned char c : data) {
    crc ^= c;
    // The subtraction gives a mask of all ones when the lowest bit is set and zero otherwise, so
    // the polynomial is applied without a branch.
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

// Sizes and offsets are written as 32 bits and the entry count as 16, so this suits small
// archives. Entries keep the order of the list, and names are taken as given.
inline std::string zip_stored(const std::vector<std::pair<std::string, std::string>>& files) {
  std::string out, central;
  // Low byte first, as ZIP requires. With u32 on top, 0x04034b50 comes out as 50 4B 03 04, the
  // "PK" signature.
  auto u16 = [](std::string& s, uint16_t v) {
    s += static_cast<char>(v & 0xFF);
    s += static_cast<char>(v >> 8);
  };
  auto u32 = [&](std::string& s, uint32_t v) {
    u16(s, v & 0xFFFF);
    u16(s, v >> 16);
  };
  for (const auto& [name, data] : files) {
    // Taken before the header is appended, since the central directory must point at its first
    // byte. A local header is 30 bytes plus name and data, so with a 10-byte name and 100 bytes of
    // data the next entry starts at 140.
    const uint32_t offset = static_cast<uint32_t>(out.size());
    const uint32_t crc = crc32(data);
    u32(out, 0x04034b50);
    u16(out, 20);
    u16(out, 0);
    // Method 0 means stored, which is why the compressed and the plain size below are the same
    // number.
    u16(out, 0);
    u16(out, 0);
    // A packed date: year 0 counted from 1980, month 1 shifted left by 5, day 1, so 0x20 + 0x01.
    // Zero would mean month 0 and day 0.
    u16(out, 0x21);
    u32(out, crc);
    u32(out, data.size());
    u32(out, data.size());
    u16(out, name.size());
    u16(out, 0);
    out += name + data;
    // Repeats the values of the local header; the two have to agree, so change them together.
    u32(central, 0x02014b50);
    u16(central, 20);
    u16(central, 20);
    u16(central, 0);
    u16(central, 0);
    u16(central, 0);
    u16(central, 0x21);
    u32(central, crc);
    u32(central, data.size());
    u32(central, data.size());
    u16(central, name.size());
    u16(central, 0);
    u16(central, 0);
    u16(central, 0);
    u16(central, 0);
    u32(central, 0);
    u32(central, offset);
    central += name;
  }
  // Has to be read before the directory is appended, because the end record stores where it
  // begins.
  const uint32_t central_at = static_cast<uint32_t>(out.size());
  out += central;
  u32(out, 0x06054b50);
  u16(out, 0);
  u16(out, 0);
  u16(out, files.size());
  u16(out, files.size());
  u32(out, central.size());
  u32(out, central_at);
  u16(out, 0);
  return out;
}

inline const char* kXmlHead = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>";
// Goes inside the Types element and covers parts by extension. The main parts need an Override on
// top, as plain "application/xml" would not tell a reader what they are.
inline const char* kRelsType =
    "<Default Extension=\"rels\" "
    "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
    "<Default Extension=\"xml\" ContentType=\"application/xml\"/>";
inline const char* kOfficeDocRel =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument";

inline std::string minimal_docx(const std::string& text) {
  // A std::string, because two char pointers cannot be joined with +.
  const std::string h = kXmlHead;
  // A reader goes from _rels/.rels to word/document.xml, so the path must match in the
  // relationship, the Override and the entry name. The text is inserted unescaped and must not
  // contain characters such as & or <.
  return zip_stored({
      {"[Content_Types].xml",
       h + "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">" +
           kRelsType +
           "<Override PartName=\"/word/document.xml\" ContentType=\"application/"
           "vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/></Types>"},
      {"_rels/.rels",
       h +
           "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
           "<Relationship Id=\"rId1\" Type=\"" +
           kOfficeDocRel + "\" Target=\"word/document.xml\"/></Relationships>"},
      {"word/document.xml",
       h +
           "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">"
           "<w:body><w:p><w:r><w:t>" +
           text + "</w:t></w:r></w:p></w:body></w:document>"},
  });
}

inline std::string minimal_pptx(const std::string& text) {
  const std::string h = kXmlHead;
  // Starts with a blank because it is appended straight after an element name.
  const std::string ns =
      " xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\""
      " xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\""
      " xmlns:p=\"http://schemas.openxmlformats.org/presentationml/2006/main\"";
  const std::string rels_ns =
      "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
  // The chain has one more link than in the Word file: the root relationship leads to the
  // presentation, whose rId2 is resolved in ppt/_rels to slides/slide1.xml, relative to ppt/.
  // Lengths are in units of 914400 per inch, so the slide is 10 x 7.5 inches and the text box 8 x
  // 2 inches, one inch in from the corner.
  return zip_stored({
      {"[Content_Types].xml",
       h + "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">" +
           kRelsType +
           "<Override PartName=\"/ppt/presentation.xml\" ContentType=\"application/"
           "vnd.openxmlformats-officedocument.presentationml.presentation.main+xml\"/>"
           "<Override PartName=\"/ppt/slides/slide1.xml\" ContentType=\"application/"
           "vnd.openxmlformats-officedocument.presentationml.slide+xml\"/></Types>"},
      {"_rels/.rels", h + rels_ns + "<Relationship Id=\"rId1\" Type=\"" + kOfficeDocRel +
                          "\" Target=\"ppt/presentation.xml\"/></Relationships>"},
      {"ppt/presentation.xml",
       h + "<p:presentation" + ns +
           "><p:sldIdLst><p:sldId id=\"256\" r:id=\"rId2\"/></p:sldIdLst>"
           "<p:sldSz cx=\"9144000\" cy=\"6858000\"/><p:notesSz cx=\"6858000\" cy=\"9144000\"/>"
           "</p:presentation>"},
      {"ppt/_rels/presentation.xml.rels",
       h + rels_ns +
           "<Relationship Id=\"rId2\" Type=\"http://schemas.openxmlformats.org/officeDocument/"
           "2006/relationships/slide\" Target=\"slides/slide1.xml\"/></Relationships>"},
      {"ppt/slides/slide1.xml",
       h + "<p:sld" + ns +
           "><p:cSld><p:spTree><p:nvGrpSpPr><p:cNvPr id=\"1\" name=\"\"/><p:cNvGrpSpPr/><p:nvPr/>"
           "</p:nvGrpSpPr><p:grpSpPr/><p:sp><p:nvSpPr><p:cNvPr id=\"2\" name=\"Text\"/>"
           "<p:cNvSpPr txBox=\"1\"/><p:nvPr/></p:nvSpPr><p:spPr><a:xfrm>"
           "<a:off x=\"914400\" y=\"914400\"/><a:ext cx=\"7315200\" cy=\"1828800\"/></a:xfrm>"
           "<a:prstGeom prst=\"rect\"><a:avLst/></a:prstGeom></p:spPr><p:txBody><a:bodyPr/>"
           "<a:lstStyle/><a:p><a:r><a:rPr lang=\"en-US\" sz=\"2800\"/><a:t>" +
           text + "</a:t></a:r></a:p></p:txBody></p:sp></p:spTree></p:cSld></p:sld>"},
  });
}

}  // namespace juxtra::testing
