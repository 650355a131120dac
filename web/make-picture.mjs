// Writes the transitions page's picture, the bitmap that sprite-demo draws for the same
// figures: 256 x 192 pixels at 24 bits, a ring of the colour key (its top-left pixel) around
// colour bands and a disc, so that every mode's pattern and every blend shows.
// Usage: node make-picture.mjs OUT.bmp
import { writeFileSync } from "node:fs";

const width = 256, height = 192;
const row = Math.ceil((width * 3) / 4) * 4;
const headerSize = 14 + 40;
const file = Buffer.alloc(headerSize + row * height);
file.write("BM", 0, "latin1");
file.writeUInt32LE(file.length, 2);
file.writeUInt32LE(headerSize, 10);
file.writeUInt32LE(40, 14);
file.writeInt32LE(width, 18);
file.writeInt32LE(height, 22); // bottom-up rows
file.writeUInt16LE(1, 26);
file.writeUInt16LE(24, 28);
file.writeUInt32LE(row * height, 34);

function colour(x, y) {
    if (x < 8 || y < 8 || x >= width - 8 || y >= height - 8)
        return [255, 0, 255]; // the key
    const dx = x - width / 2, dy = y - height / 2;
    if (dx * dx + dy * dy < 48 * 48)
        return [255, 224 - ((x * 2) & 0x7f), 32 + y];
    return [(x * 5) & 0xff, (y * 3 + x) & 0xff, ((x ^ y) * 2) & 0xff];
}

for (let y = 0; y < height; ++y) {
    const at = headerSize + (height - 1 - y) * row;
    for (let x = 0; x < width; ++x) {
        const [r, g, b] = colour(x, y);
        file[at + x * 3] = b;
        file[at + x * 3 + 1] = g;
        file[at + x * 3 + 2] = r;
    }
}
writeFileSync(process.argv[2], file);
