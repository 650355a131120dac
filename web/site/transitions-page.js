// The transitions page: the picture sprite-demo draws (or a bitmap from the user's disk), read
// once by the module and drawn by it through the chosen mode at the chosen alpha, centred on
// the screen.
"use strict";

const modeBox = document.getElementById("mode");
const alphaBox = document.getElementById("alpha");
const picker = document.getElementById("bitmap");
const statusLine = document.getElementById("status");
const kScreen = [640, 480]; // the module's screen, which the canvas shows at its own size

// The module's file of the bitmap on show, and of one being opened.
const kShownPath = "/shown.bmp", kOpeningPath = "/opening.bmp";

let ready = false;
let earlyPick = null; // a file picked before the module was ready
let shown = null; // the bitmap the module holds: { name, place }
let newest = 0; // the newest bitmap asked for; an older one still being read gives way
let drawQueued = false;

function say(state, text) {
    document.body.dataset.state = state;
    statusLine.textContent = text;
}

function drawNow() {
    drawQueued = false;
    const mode = Number(modeBox.value), alpha = Number(alphaBox.value);
    document.getElementById("alpha-value").textContent = alpha.toFixed(2);
    if (!shown)
        return;
    const drawn = Module.ccall("qel_draw_bitmap", "number", ["number", "number", "number", "number"],
                               [mode, alpha, shown.place[0], shown.place[1]]);
    document.body.dataset.drawn = drawn ? `${mode} ${alpha} ${shown.place}` : "";
    if (drawn)
        say("drawn", `${shown.name} in mode ${mode} at alpha ${alpha.toFixed(2)}, at ${shown.place}`);
    else
        say("failed", `cannot draw ${shown.name}: the display failed`);
}

// However fast the controls move, the module draws at most once a display frame, from the
// bitmap it has already read.
function draw() {
    if (!drawQueued && ready) {
        drawQueued = true;
        requestAnimationFrame(drawNow);
    }
}

// Says why a bitmap cannot be drawn; the one on show, if any, stays and can still be drawn.
function refuse(name, reason) {
    document.body.dataset.drawn = "";
    say("failed", `cannot draw ${name}: ${reason}` + (shown ? `; ${shown.name} stays` : ""));
}

function openInModule(path) {
    return Module.ccall("qel_open_bitmap", "string", ["string"], [path]);
}

// Reads a bitmap's bytes (read() gives them), has the module decode it, and draws it centred.
async function show(name, read) {
    const ticket = ++newest;
    say("loading", `reading ${name}…`);
    let bytes;
    try {
        bytes = new Uint8Array(await read());
    } catch (error) {
        if (ticket === newest)
            refuse(name, `the file cannot be read (${error.name}: ${error.message})`);
        return;
    }
    if (ticket !== newest)
        return;
    try {
        Module.FS.writeFile(kOpeningPath, bytes);
    } catch (error) {
        refuse(name, `the page has no room for it (${error.message ?? error})`);
        return;
    }
    const problem = openInModule(kOpeningPath);
    if (problem) {
        Module.FS.unlink(kOpeningPath);
        // Opening another bitmap set up the module afresh: the one on show is read again.
        if (shown && openInModule(kShownPath))
            shown = null;
        refuse(name, problem);
        return;
    }
    Module.FS.rename(kOpeningPath, kShownPath);
    const size = [Module.ccall("qel_bitmap_width", "number", [], []),
                  Module.ccall("qel_bitmap_height", "number", [], [])];
    shown = { name, place: kScreen.map((extent, i) => Math.floor((extent - size[i]) / 2)) };
    draw();
}

function showFile(file) {
    show(file.name, () => file.arrayBuffer());
}

async function fetchPicture() {
    const response = await fetch("picture.bmp");
    if (!response.ok)
        throw new Error(`the server answered ${response.status}`);
    return response.arrayBuffer();
}

var Module = {
    canvas: document.getElementById("screen"),
    onRuntimeInitialized() {
        const last = Module.ccall("qel_last_mode", "number", [], []);
        for (let mode = 0; mode <= last; ++mode) {
            const name = Module.ccall("qel_mode_name", "string", ["number"], [mode]);
            modeBox.add(new Option(`${mode}: ${name}`, mode));
        }
        modeBox.value = "5";
        ready = true;
        if (earlyPick)
            showFile(earlyPick);
        else
            show("picture.bmp", fetchPicture);
    },
};

modeBox.addEventListener("change", draw);
alphaBox.addEventListener("input", draw);
picker.addEventListener("change", () => {
    const file = picker.files[0];
    if (!file)
        return;
    if (ready) {
        showFile(file);
    } else {
        earlyPick = file;
        say("loading", `${file.name} is drawn once the page has loaded`);
    }
});
