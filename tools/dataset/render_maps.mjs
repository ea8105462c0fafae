// Renders the map pictures of a data set as PPM images, one colour per state (counties in
// shades of it), black for the frames and five colours for the legend, for looking at them:
//
//   node render_maps.mjs DBASE_DIR OUT_DIR     (then: convert OUT_DIR/stmap.ppm stmap.png)
//
// It decodes the picture files on its own, independently of the program's reader.
import {readFileSync, writeFileSync} from 'node:fs';
import {join} from 'node:path';

const [dbase, outDir] = process.argv.slice(2);
if (!dbase || !outDir) {
  console.error('usage: node render_maps.mjs DBASE_DIR OUT_DIR');
  process.exit(2);
}

// FIPS codes of the counties in county index order, from county.kva.
const kva = readFileSync(join(dbase, 'county.kva'), 'latin1');
const body = kva.slice(kva.indexOf('tamrof') + 6, kva.indexOf('endformat')).trim().split(/\s+/);
const fips = [];
for (let i = 0; i + 1 < body.length; i += 2) fips.push(Number(body[i]));

export function decodePicture(buf) {
  const tag = buf.readUInt32LE(0), rows = buf.readUInt16LE(4), cols = buf.readUInt16LE(6);
  const kind = tag >>> 24;
  if ((tag & 0xffffff) !== 0x4e5552 || ![0x84, 0x88, 0x8c, 0x90].includes(kind)) throw new Error('not a picture');
  const pix = new Uint16Array(rows * cols);
  let off = buf.readInt16LE(8);
  for (let y = 0; y < rows; y++) {
    const len = buf.readInt16LE(8 + 2 * (y + 1));
    let p = off, x = 0;
    while (x < cols) {
      let n, v;
      if (kind === 0x84) { const b = buf[p++]; n = b >> 4 || 16; v = b & 15; }
      else if (kind === 0x88) { n = buf[p] || 256; v = buf[p + 1]; p += 2; }
      else if (kind === 0x8c) { const u = buf.readUInt16LE(p); p += 2; n = u >> 12 || 16; v = u & 0xfff; }
      else { n = buf[p] || 256; v = buf.readUInt16LE(p + 1); p += 3; }
      if (x + n > cols) throw new Error(`row ${y} runs past its end`);
      pix.fill(v, y * cols + x, y * cols + x + n);
      x += n;
    }
    if (p - off !== len) throw new Error(`row ${y}: ${p - off} bytes, table says ${len}`);
    off += len;
  }
  if (off !== buf.length) throw new Error(`${buf.length - off} bytes after the last row`);
  return {rows, cols, pix};
}

function hsv(h, s, v) {
  const i = Math.floor(h * 6), f = h * 6 - i, p = v * (1 - s), q = v * (1 - f * s), t = v * (1 - (1 - f) * s);
  const [r, g, b] = [[v, t, p], [q, v, p], [p, v, t], [p, q, v], [t, p, v], [v, p, q]][i % 6];
  return [r, g, b].map((c) => Math.round(c * 255));
}
const LEGEND = [[215, 25, 28], [253, 174, 97], [255, 255, 191], [171, 217, 233], [44, 123, 182]];
function colour(v) {
  if (v === 0) return [255, 255, 255];
  if (v === 3241) return [0, 0, 0];
  if (v === 3242) return [255, 255, 255];
  if (v >= 3243 && v <= 3247) return LEGEND[v - 3243];
  if (v > fips.length) return [255, 0, 255];
  const st = Math.floor(fips[v - 1] / 1000), cnty = fips[v - 1] % 1000;
  return hsv((st * 0.618034) % 1, 0.45 + 0.1 * (cnty % 3), 0.7 + 0.08 * (cnty % 4));
}

for (const name of ['stmap', 'cntymap']) {
  const {rows, cols, pix} = decodePicture(readFileSync(join(dbase, `${name}.pic`)));
  const out = Buffer.alloc(rows * cols * 3);
  pix.forEach((v, i) => out.set(colour(v), 3 * i));
  writeFileSync(join(outDir, `${name}.ppm`), Buffer.concat([Buffer.from(`P6 ${cols} ${rows} 255\n`), out]));
  console.log(`${name}.pic: ${cols} x ${rows}`);
}
