// Writes the sheet tool's samples: customers_v1.csv / customers_v2.csv and
// inventory_v1.xlsx / inventory_v2.xlsx (two sheets, dates, formulas).
// Run from the repository root: node resources/static/samples/make_sheet_samples.mjs
import { writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import ExcelJS from 'exceljs';

const here = dirname(fileURLToPath(import.meta.url));

const CUSTOMERS_V1 = [
  ['id', 'name', 'email', 'city', 'country', 'signed_up', 'plan'],
  ['1001', 'Ada Moreno', 'ada.moreno@example.com', 'Lisbon', 'Portugal', '2023-02-14', 'Pro'],
  ['1002', 'Bram Visser', 'bram@example.nl', 'Utrecht', 'Netherlands', '2023-03-01', 'Free'],
  ['1003', 'Chiara Russo', 'chiara.russo@example.it', 'Turin', 'Italy', '2023-03-19', 'Team'],
  ['1004', 'Dawit Bekele', 'dawit@example.com', 'Addis Ababa', 'Ethiopia', '2023-04-02', 'Pro'],
  ['1005', 'Elin Berg', 'elin.berg@example.se', 'Malmö', 'Sweden', '2023-05-11', 'Free'],
  ['1006', 'Farid Haddad', 'farid@example.com', 'Beirut', 'Lebanon', '2023-05-30', 'Team'],
  ['1007', 'Grace Okafor', 'grace.okafor@example.com', 'Lagos', 'Nigeria', '2023-06-21', 'Pro'],
  ['1008', 'Hiro Tanaka', 'hiro@example.jp', 'Osaka', 'Japan', '2023-07-08', 'Free'],
  ['1009', 'Inés Castillo', 'ines.castillo@example.es', 'Seville', 'Spain', '2023-08-17', 'Pro'],
  ['1010', 'Jonas Weber', 'jonas.weber@example.de', 'Leipzig', 'Germany', '2023-09-03', 'Team'],
  ['1011', 'Kavya Rao', 'kavya@example.in', 'Pune', 'India', '2023-10-25', 'Free'],
  ['1012', "Liam O'Brien", 'liam.obrien@example.ie', 'Cork', 'Ireland', '2023-11-12', 'Pro'],
];

// Changed: Bram's plan, Elin's e-mail, Inés's city; removed: 1006; added: 1013, 1014;
// moved: 1003 to the end; a quoted field with a comma.
const CUSTOMERS_V2 = [
  ['id', 'name', 'email', 'city', 'country', 'signed_up', 'plan'],
  ['1001', 'Ada Moreno', 'ada.moreno@example.com', 'Lisbon', 'Portugal', '2023-02-14', 'Pro'],
  ['1002', 'Bram Visser', 'bram@example.nl', 'Utrecht', 'Netherlands', '2023-03-01', 'Pro'],
  ['1004', 'Dawit Bekele', 'dawit@example.com', 'Addis Ababa', 'Ethiopia', '2023-04-02', 'Pro'],
  ['1005', 'Elin Berg', 'elin@berg.example.se', 'Malmö', 'Sweden', '2023-05-11', 'Free'],
  ['1007', 'Grace Okafor', 'grace.okafor@example.com', 'Lagos', 'Nigeria', '2023-06-21', 'Pro'],
  ['1008', 'Hiro Tanaka', 'hiro@example.jp', 'Osaka', 'Japan', '2023-07-08', 'Free'],
  ['1009', 'Inés Castillo', 'ines.castillo@example.es', 'Granada', 'Spain', '2023-08-17', 'Pro'],
  ['1010', 'Jonas Weber', 'jonas.weber@example.de', 'Leipzig', 'Germany', '2023-09-03', 'Team'],
  ['1011', 'Kavya Rao', 'kavya@example.in', 'Pune', 'India', '2023-10-25', 'Free'],
  ['1012', "Liam O'Brien", 'liam.obrien@example.ie', 'Cork', 'Ireland', '2023-11-12', 'Pro'],
  ['1003', 'Chiara Russo', 'chiara.russo@example.it', 'Turin', 'Italy', '2023-03-19', 'Team'],
  ['1013', 'Mei Lin', 'mei.lin@example.com', 'Taipei', 'Taiwan', '2024-01-09', 'Team'],
  ['1014', 'Noah Smith', 'noah@example.com', 'Portland, OR', 'United States', '2024-01-22', 'Free'],
];

function csv(rows) {
  const field = (v) => (/[",\r\n]|^ | $/.test(v) ? `"${v.replace(/"/g, '""')}"` : v);
  return rows.map((r) => r.map(field).join(',')).join('\r\n') + '\r\n';
}

const STOCK_HEAD = ['SKU', 'Item', 'Category', 'Qty', 'Unit price', 'Value', 'Last counted'];
const STOCK_V1 = [
  ['A-100', 'Desk lamp', 'Lighting', 24, 18.5, '2024-03-01'],
  ['A-101', 'Floor lamp', 'Lighting', 8, 64, '2024-03-01'],
  ['B-200', 'Office chair', 'Seating', 15, 129, '2024-02-27'],
  ['B-201', 'Stool', 'Seating', 30, 22.9, '2024-02-27'],
  ['C-300', 'Standing desk', 'Desks', 6, 349, '2024-03-04'],
  ['C-301', 'Writing desk', 'Desks', 11, 189, '2024-03-04'],
  ['D-400', 'Bookshelf', 'Storage', 9, 99, '2024-02-20'],
  ['D-401', 'Filing cabinet', 'Storage', 5, 145, '2024-02-20'],
  ['E-500', 'Monitor arm', 'Accessories', 40, 39.99, '2024-03-06'],
];
// Changed: desk lamp count, stool price, bookshelf date; removed: D-401; added: E-501.
const STOCK_V2 = [
  ['A-100', 'Desk lamp', 'Lighting', 19, 18.5, '2024-03-15'],
  ['A-101', 'Floor lamp', 'Lighting', 8, 64, '2024-03-01'],
  ['B-200', 'Office chair', 'Seating', 15, 129, '2024-02-27'],
  ['B-201', 'Stool', 'Seating', 30, 24.5, '2024-02-27'],
  ['C-300', 'Standing desk', 'Desks', 6, 349, '2024-03-04'],
  ['C-301', 'Writing desk', 'Desks', 11, 189, '2024-03-04'],
  ['D-400', 'Bookshelf', 'Storage', 9, 99, '2024-03-12'],
  ['E-500', 'Monitor arm', 'Accessories', 40, 39.99, '2024-03-06'],
  ['E-501', 'Cable tray', 'Accessories', 25, 12.75, '2024-03-15'],
];
const SUPPLIERS = [
  ['Supplier', 'Contact', 'Lead time (days)'],
  ['Northlight Ltd', 'orders@northlight.example', 10],
  ['Sitwell GmbH', 'sales@sitwell.example', 21],
  ['Deskworks', 'hello@deskworks.example', 14],
];

async function inventory(stock, file) {
  const book = new ExcelJS.Workbook();
  book.creator = 'Juxtra samples';
  book.created = book.modified = new Date(Date.UTC(2024, 2, 15));
  const sheet = book.addWorksheet('Stock');
  sheet.addRow(STOCK_HEAD).font = { bold: true };
  stock.forEach(([sku, item, category, qty, price, counted], i) => {
    const r = i + 2;
    const [y, m, d] = counted.split('-').map(Number);
    sheet.addRow([
      sku,
      item,
      category,
      qty,
      price,
      { formula: `D${r}*E${r}`, result: Math.round(qty * price * 100) / 100 },
      new Date(Date.UTC(y, m - 1, d)),
    ]);
  });
  sheet.getColumn(5).numFmt = '0.00';
  sheet.getColumn(6).numFmt = '0.00';
  sheet.getColumn(7).numFmt = 'yyyy-mm-dd';
  sheet.columns.forEach((c, i) => (c.width = [8, 16, 12, 6, 10, 10, 13][i]));
  const suppliers = book.addWorksheet('Suppliers');
  SUPPLIERS.forEach((row) => suppliers.addRow(row));
  writeFileSync(join(here, file), Buffer.from(await book.xlsx.writeBuffer()));
}

writeFileSync(join(here, 'customers_v1.csv'), csv(CUSTOMERS_V1));
writeFileSync(join(here, 'customers_v2.csv'), csv(CUSTOMERS_V2));
await inventory(STOCK_V1, 'inventory_v1.xlsx');
await inventory(STOCK_V2, 'inventory_v2.xlsx');
