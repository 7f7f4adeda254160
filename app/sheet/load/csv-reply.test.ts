import { describe, expect, it } from 'vitest';
import { csvReply, csvTextOfReply } from './csv-reply';
import { layoutRows } from './csv-layout';
import { packRows } from '../table-pack';

const utf8 = (text: string) => new TextEncoder().encode(text);

describe('the CSV worker packs the table it lays out', () => {
  it.each([
    ['plain text', 'id,v\n1,a\n2,b'],
    ['a byte-order mark and blank lines first, CRLF', '\ufeff\r\n \r\nid,v\r\n1,a\r\n'],
    [
      'quoted cells: doubled quotes, line breaks, text after the quote',
      'k,v\n"a ""q""",b\n"x\ny",z\n"p"q,r',
    ],
    ['a quote never closed', 'k,v\n1,"open\n2,x'],
    ['ragged rows and empty cells', 'a,b,c\n,,\n1\n\n4,5,6,7'],
    ['non-ASCII text', 'k,v\n1,Zürich\n2,"東京 ""x"""'],
  ])('as the page packs the rows it makes from the reply: %s', (_, text) => {
    const { message } = csvReply(1, utf8(text));
    if (!message.ok) throw new Error(message.error);
    const rows = layoutRows({ ...message.layout, text: csvTextOfReply(message) });
    expect(message.packed).toEqual(packRows(rows, 0, rows.length));
  });
});
