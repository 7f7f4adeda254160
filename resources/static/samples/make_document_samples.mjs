// Writes the document tool's sample pair: agreement_v1.pdf and agreement_v2.pdf.
//
// A three-page A4 service agreement in the standard Helvetica fonts with a running header, page
// numbers, a logo on every page and a footnote. The second version changes figures in the fee
// table, inserts a numbered clause that renumbers the clause after it, changes a line and drops
// a line. Run from the repository root: node resources/static/samples/make_document_samples.mjs
import { writeFileSync } from 'node:fs';
import { deflateSync } from 'node:zlib';
import { fileURLToPath } from 'node:url';
import { PDFDocument, StandardFonts, rgb } from 'pdf-lib';

const OUT = fileURLToPath(new URL('.', import.meta.url));
const A4 = [595.28, 841.89];
const LEFT = 72;
const FIXED_DATE = new Date('2026-03-03T09:00:00Z');

function crc32(bytes) {
  let c = 0xffffffff;
  for (const b of bytes) {
    c ^= b;
    for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  }
  return (c ^ 0xffffffff) >>> 0;
}

function chunk(type, data) {
  const out = Buffer.alloc(12 + data.length);
  out.writeUInt32BE(data.length, 0);
  out.write(type, 4, 'latin1');
  data.copy(out, 8);
  out.writeUInt32BE(crc32(out.subarray(4, 8 + data.length)), 8 + data.length);
  return out;
}

/** A 64 × 64 logo: a teal square with a white diagonal band. */
function logoPng() {
  const size = 64;
  const raw = Buffer.alloc(size * (1 + size * 3));
  for (let y = 0; y < size; y++) {
    for (let x = 0; x < size; x++) {
      const band = Math.abs(x - y) < 10;
      raw.set(band ? [255, 255, 255] : [0, 128, 128], y * (1 + size * 3) + 1 + x * 3);
    }
  }
  const header = Buffer.alloc(13);
  header.writeUInt32BE(size, 0);
  header.writeUInt32BE(size, 4);
  header.set([8, 2, 0, 0, 0], 8);
  return Buffer.concat([
    Buffer.from([137, 80, 78, 71, 13, 10, 26, 10]),
    chunk('IHDR', header),
    chunk('IDAT', deflateSync(raw)),
    chunk('IEND', Buffer.alloc(0)),
  ]);
}

/** The agreement's body: pages of blocks, each version choosing its own wording. */
function pages(v2) {
  const fees = v2
    ? [
        ['Discovery workshop', '16', '120', '1,920'],
        ['Process review', '48', '120', '5,760'],
        ['Implementation support', '60', '110', '6,600'],
        ['Total', '', '', '14,280'],
      ]
    : [
        ['Discovery workshop', '16', '120', '1,920'],
        ['Process review', '40', '120', '4,800'],
        ['Implementation support', '60', '110', '6,600'],
        ['Total', '', '', '13,320'],
      ];
  const later = v2
    ? [
        { heading: '6. Data protection' },
        { text: 'Each party will comply with the data protection law that applies to it and will' },
        { text: 'process personal data only as needed to perform this agreement.' },
        { gap: true },
        { heading: '7. Confidentiality' },
      ]
    : [{ heading: '6. Confidentiality' }];
  return [
    [
      { title: 'SERVICE AGREEMENT' },
      { gap: true },
      { text: 'This agreement is made on 3 March 2026 between Northwind Consulting Ltd' },
      { text: '("the Supplier") and Harbour Logistics plc ("the Client").' },
      { gap: true },
      { heading: '1. Definitions' },
      { text: 'In this agreement "Services" means the consulting work described in clause 2,' },
      { text: 'and "Working Day" means a day other than a weekend or a public holiday.' },
      { gap: true },
      { heading: '2. Services' },
      { text: 'The Supplier will provide the Services described in Schedule A', mark: '1' },
      { text: 'with reasonable skill and care and in line with good industry practice.' },
      { gap: true },
      { heading: '3. Term' },
      {
        text: v2
          ? 'This agreement starts on 1 April 2026 and runs for eighteen months.'
          : 'This agreement starts on 1 April 2026 and runs for twelve months.',
      },
      { text: 'Either party may extend it by written notice before it ends.' },
      { footnote: '1 Schedule A is attached to this agreement and forms part of it.' },
    ],
    [
      { heading: '4. Fees' },
      { text: 'The Client will pay the Supplier the following fees, in pounds sterling:' },
      { gap: true },
      { table: [['Item', 'Hours', 'Rate', 'Amount'], ...fees] },
      { gap: true },
      { heading: '5. Payment' },
      { text: 'The Supplier will invoice the Client at the end of each calendar month.' },
      { text: 'Invoices are payable within 30 days of receipt.' },
      ...(v2 ? [] : [{ text: 'Late payments carry interest at 4% a year above the base rate.' }]),
      { text: 'Disputed amounts must be raised in writing within 10 Working Days.' },
    ],
    [
      ...later,
      { text: "Each party will keep the other party's confidential information secret and" },
      { text: 'use it only for the purposes of this agreement.' },
      { gap: true },
      { heading: v2 ? '8. Termination' : '7. Termination' },
      { text: "Either party may end this agreement by giving 60 days' written notice." },
      { gap: true },
      { text: 'Signed for Northwind Consulting Ltd: ______________________' },
      { gap: true },
      { text: 'Signed for Harbour Logistics plc: ______________________' },
    ],
  ];
}

async function write(v2, name) {
  const doc = await PDFDocument.create();
  doc.setTitle('Service Agreement');
  doc.setAuthor('Juxtra samples');
  doc.setCreator('Juxtra samples');
  doc.setProducer('pdf-lib');
  doc.setCreationDate(FIXED_DATE);
  doc.setModificationDate(FIXED_DATE);
  const regular = await doc.embedFont(StandardFonts.Helvetica);
  const bold = await doc.embedFont(StandardFonts.HelveticaBold);
  const logo = await doc.embedPng(logoPng());
  const all = pages(v2);
  all.forEach((blocks, index) => {
    const page = doc.addPage(A4);
    const [width, height] = A4;
    page.drawImage(logo, { x: LEFT, y: height - 62, width: 28, height: 28 });
    page.drawText('Northwind Consulting Ltd — Service Agreement', {
      x: LEFT + 38,
      y: height - 50,
      size: 9,
      font: regular,
      color: rgb(0.35, 0.35, 0.35),
    });
    const footer = `Page ${index + 1} of ${all.length}`;
    page.drawText(footer, {
      x: (width - regular.widthOfTextAtSize(footer, 9)) / 2,
      y: 40,
      size: 9,
      font: regular,
      color: rgb(0.35, 0.35, 0.35),
    });
    let y = height - 110;
    for (const block of blocks) {
      if (block.gap) y -= 10;
      else if (block.title) {
        page.drawText(block.title, { x: LEFT, y, size: 18, font: bold });
        y -= 26;
      } else if (block.heading) {
        page.drawText(block.heading, { x: LEFT, y, size: 12, font: bold });
        y -= 18;
      } else if (block.text) {
        page.drawText(block.text, { x: LEFT, y, size: 11, font: regular });
        if (block.mark) {
          const end = LEFT + regular.widthOfTextAtSize(block.text, 11);
          page.drawText(block.mark, { x: end + 0.5, y: y + 4, size: 7, font: regular });
        }
        y -= 16;
      } else if (block.table) {
        const columns = [LEFT, LEFT + 200, LEFT + 270, LEFT + 340];
        block.table.forEach((row, r) => {
          const font = r === 0 || r === block.table.length - 1 ? bold : regular;
          row.forEach((cell, c) => {
            if (!cell) return;
            const x = c === 0 ? columns[c] : columns[c] + 50 - font.widthOfTextAtSize(cell, 11);
            page.drawText(cell, { x, y, size: 11, font });
          });
          page.drawLine({
            start: { x: LEFT, y: y - 5 },
            end: { x: LEFT + 390, y: y - 5 },
            thickness: 0.5,
            color: rgb(0.7, 0.7, 0.7),
          });
          y -= 20;
        });
      } else if (block.footnote) {
        page.drawLine({
          start: { x: LEFT, y: 82 },
          end: { x: LEFT + 120, y: 82 },
          thickness: 0.5,
        });
        page.drawText(block.footnote, { x: LEFT, y: 70, size: 8, font: regular });
      }
    }
  });
  writeFileSync(`${OUT}${name}`, await doc.save({ useObjectStreams: false }));
}

await write(false, 'agreement_v1.pdf');
await write(true, 'agreement_v2.pdf');
