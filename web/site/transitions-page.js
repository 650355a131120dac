// The transitions page: the picture sprite-demo draws (or a bitmap from the user's disk),
// drawn by the module through the chosen mode at the chosen alpha, centred on the screen.
"use strict";

const modeBox = document.getElementById("mode");
const alphaBox = document.getElementById("alpha");
const statusLine = document.getElementById("status");
let bitmap = "/picture.bmp";

function bitmapSize(bytes) {
    const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
    return bytes.length >= 26 && bytes[0] == 0x42 && bytes[1] == 0x4d
               ? [view.getInt32(18, true), Math.abs(view.getInt32(22, true))]
               : [0, 0];
}

// The picture's top-left corner on the 640 x 480 screen, centring it.
let place = [0, 0];

function useBitmap(path, bytes) {
    Module.FS.writeFile(path, bytes);
    bitmap = path;
    const [width, height] = bitmapSize(bytes);
    place = [Math.max(0, (640 - width) >> 1), Math.max(0, (480 - height) >> 1)];
}

function draw() {
    const mode = Number(modeBox.value), alpha = Number(alphaBox.value);
    document.getElementById("alpha-value").textContent = alpha.toFixed(2);
    const drawn = Module.ccall("qel_draw_transition", "number",
                               ["string", "number", "number", "number", "number"],
                               [bitmap, mode, alpha, place[0], place[1]]);
    statusLine.textContent = drawn ? `mode ${mode} at alpha ${alpha.toFixed(2)}, at ${place}`
                                   : `cannot draw ${bitmap}`;
    document.body.dataset.state = drawn ? "drawn" : "failed";
    document.body.dataset.drawn = drawn ? `${mode} ${alpha} ${place}` : "";
}

var Module = {
    canvas: document.getElementById("screen"),
    async onRuntimeInitialized() {
        const last = Module.ccall("qel_last_mode", "number", [], []);
        for (let mode = 0; mode <= last; ++mode) {
            const family = Module.UTF8ToString(Module.ccall("qel_mode_family", "number", ["number"], [mode]));
            modeBox.add(new Option(`${mode}: ${family}`, mode));
        }
        modeBox.value = "5";
        const response = await fetch("picture.bmp");
        useBitmap("/picture.bmp", new Uint8Array(await response.arrayBuffer()));
        draw();
    },
};

modeBox.addEventListener("change", draw);
alphaBox.addEventListener("input", draw);
document.getElementById("bitmap").addEventListener("change", async event => {
    const file = event.target.files[0];
    if (!file)
        return;
    useBitmap("/picked.bmp", new Uint8Array(await file.arrayBuffer()));
    draw();
});
