// Drives the web pages in headless Chromium through its DevTools protocol: both pages at a
// phone's width; the saver letterboxed, its full-screen control, its figures, and each way it
// ends; the transitions page's modes, its picture and the user's bitmaps (the core header, one
// larger than the screen, an unreadable file, a file that is no bitmap, a pick made before the
// module is ready, a storm of slider moves) against sprite-demo's PNGs. Exits 0 when all
// holds, 1 on a failure, 77 (skipped) without Chromium or a built site.
// Usage: node --experimental-websocket drive_pages.mjs SITE_DIR SPRITE_DEMO
import { spawn, execFileSync } from "node:child_process";
import { existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { basename, join } from "node:path";

const [site, spriteDemo] = process.argv.slice(2);
const kSkip = 77;

function findChromium() {
    for (const name of ["chromium", "chromium-browser", "google-chrome"]) {
        try {
            return execFileSync("sh", ["-c", `command -v ${name}`]).toString().trim();
        } catch {}
    }
    return null;
}

const chromiumPath = findChromium();
if (!chromiumPath || typeof WebSocket === "undefined") {
    console.log("SKIP: no chromium, or this node has no WebSocket");
    process.exit(kSkip);
}
if (!site || !existsSync(join(site, "index.html")) || !existsSync(join(site, "fireworks.wasm"))) {
    console.log(`SKIP: no site in ${site} (cmake --preset web && cmake --build --preset web)`);
    process.exit(kSkip);
}

const children = [];
const scratch = mkdtempSync(join(tmpdir(), "qel-web-"));
let failures = 0;

function check(ok, what) {
    console.log(`${ok ? "ok  " : "FAIL"} ${what}`);
    if (!ok)
        failures++;
}

const sleep = ms => new Promise(resolve => setTimeout(resolve, ms));

// The promise's value, or an error once the time is up: a browser that stops answering fails
// the part it was in instead of holding the run up.
function within(promise, ms, what) {
    let timer;
    const late = new Promise((_, reject) => {
        timer = setTimeout(() => reject(new Error(`${what}: nothing within ${ms} ms`)), ms);
    });
    return Promise.race([promise, late]).finally(() => clearTimeout(timer));
}

// The first line of a child's output that matches, within a time.
function waitForLine(stream, pattern, ms, what) {
    return new Promise((resolve, reject) => {
        let seen = "";
        const timer = setTimeout(() => reject(new Error(`${what}: nothing after ${ms} ms: ${seen}`)), ms);
        stream.on("data", chunk => {
            seen += chunk.toString();
            const match = seen.match(pattern);
            if (match) {
                clearTimeout(timer);
                resolve(match);
            }
        });
    });
}

function start(command, args, env = process.env) {
    const child = spawn(command, args, { stdio: ["ignore", "pipe", "pipe"], env });
    const exited = new Promise(resolve => child.once("exit", resolve));
    child.stdout.resume();
    children.push({ child, exited });
    return child;
}

// Ends a child and waits until it has exited, so that nothing writes into the scratch folder
// once it is removed; a child that ignores the request within the time is killed outright.
async function stop({ child, exited }) {
    if (child.exitCode === null && child.signalCode === null) {
        child.kill("SIGTERM");
        const timer = setTimeout(() => child.kill("SIGKILL"), 20000);
        await exited;
        clearTimeout(timer);
    }
}

// The site on a free port of 127.0.0.1.
async function serve() {
    const server = start("python3", ["-u", "-m", "http.server", "0", "--bind", "127.0.0.1", "--directory", site]);
    const [, port] = await waitForLine(server.stdout, /port (\d+)/, 10000, "http.server");
    return `http://127.0.0.1:${port}`;
}

async function launchBrowser() {
    const args = ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                  "--disable-background-networking", "--disable-component-update", "--disable-sync",
                  `--user-data-dir=${join(scratch, "profile")}`, "--remote-debugging-port=0",
                  "--window-size=1280,720", "about:blank"];
    if (process.getuid && process.getuid() === 0)
        args.unshift("--no-sandbox"); // Chromium's sandbox refuses to run as root
    // Its own temporary files go into the scratch folder too.
    const temporary = join(scratch, "tmp");
    mkdirSync(temporary);
    const browser = start(chromiumPath, args, { ...process.env, TMPDIR: temporary });
    const [, url] = await waitForLine(browser.stderr, /DevTools listening on (ws:\/\/\S+)/, 30000, "chromium");
    browser.stderr.resume();
    return url;
}

// One DevTools connection: commands by id, events by name, one page session.
class Connection {
    constructor(socket) {
        this.socket = socket;
        this.nextId = 1;
        this.pending = new Map();
        this.listeners = new Map();
        socket.onmessage = message => {
            const data = JSON.parse(message.data);
            // The page's own words, for the log of a failure.
            if (data.method === "Runtime.consoleAPICalled")
                console.log(`     page: ${data.params.args.map(a => a.value ?? a.description).join(" ")}`);
            if (data.method === "Runtime.exceptionThrown")
                console.log(`     page: ${data.params.exceptionDetails.exception?.description ?? data.params.exceptionDetails.text}`);
            if (data.method) {
                this.listeners.get(data.method)?.(data.params);
                return;
            }
            const waiter = this.pending.get(data.id);
            if (!waiter)
                return;
            this.pending.delete(data.id);
            data.error ? waiter.reject(new Error(JSON.stringify(data.error))) : waiter.resolve(data.result);
        };
    }
    static open(url) {
        return new Promise((resolve, reject) => {
            const socket = new WebSocket(url);
            socket.onopen = () => resolve(new Connection(socket));
            socket.onerror = () => reject(new Error(`cannot connect to ${url}`));
        });
    }
    send(method, params = {}, sessionId = this.sessionId) {
        const id = this.nextId++;
        this.socket.send(JSON.stringify({ id, method, params, sessionId }));
        return within(new Promise((resolve, reject) => this.pending.set(id, { resolve, reject })), 60000,
                      method).finally(() => this.pending.delete(id));
    }
    on(method, listener) {
        this.listeners.set(method, listener);
    }
    async evaluate(expression) {
        const result = await this.send("Runtime.evaluate", { expression, awaitPromise: true, returnByValue: true });
        if (result.exceptionDetails)
            throw new Error(`${expression}: ${JSON.stringify(result.exceptionDetails)}`);
        return result.result.value;
    }
    // Polls an expression of the page until it is true.
    async until(expression, ms, what) {
        const end = Date.now() + ms;
        while (Date.now() < end) {
            if (await this.evaluate(expression).catch(() => false))
                return true;
            await sleep(100);
        }
        throw new Error(`${what}: not within ${ms} ms`);
    }
    async open(url) {
        await this.send("Page.navigate", { url });
    }
}

async function newPage(connection) {
    const { targetId } = await connection.send("Target.createTarget", { url: "about:blank" }, undefined);
    const { sessionId } = await connection.send("Target.attachToTarget", { targetId, flatten: true }, undefined);
    connection.sessionId = sessionId;
    await connection.send("Page.enable");
    await connection.send("Runtime.enable");
    await connection.send("DOM.enable");
    await desktop(connection);
}

function desktop(connection) {
    return connection.send("Emulation.setDeviceMetricsOverride",
                           { width: 1280, height: 720, deviceScaleFactor: 1, mobile: false });
}

async function phone(connection) {
    await connection.send("Emulation.setDeviceMetricsOverride",
                          { width: 390, height: 844, deviceScaleFactor: 1, mobile: true });
    await connection.send("Emulation.setTouchEmulationEnabled", { enabled: true, maxTouchPoints: 1 });
}

async function noPhone(connection) {
    await connection.send("Emulation.setTouchEmulationEnabled", { enabled: false });
    await desktop(connection);
}

// The page at a phone's size: nothing wider than the screen, the controls big enough for a
// finger, and on the transitions page the screen scaled to the width with its aspect kept.
const kPhoneLayout = `(() => {
    const root = document.documentElement;
    const small = [...document.querySelectorAll("button, select, input")]
        .filter(control => control.checkVisibility() && control.getBoundingClientRect().height < 40)
        .map(control => control.id);
    const canvas = document.querySelector("body.transitions canvas");
    const screen = canvas && canvas.getBoundingClientRect();
    return { width: root.scrollWidth, viewport: innerWidth, small,
             screen: screen && [Math.round(screen.width), Math.round(screen.height)] };
})()`;

async function phonePages(connection, origin) {
    await phone(connection);
    try {
        await phoneChecks(connection, origin);
    } finally {
        await noPhone(connection);
    }
}

async function phoneChecks(connection, origin) {
    for (const [page, ready] of [["index.html", "running"], ["transitions.html", "drawn"]]) {
        await connection.open(`${origin}/${page}`);
        await connection.until(`document.body.dataset.state === "${ready}"`, 20000, `${page} at a phone's size`);
        const p = await connection.evaluate(kPhoneLayout);
        check(p.width <= p.viewport && p.viewport === 390,
              `${page} at 390 x 844 is no wider than the screen: ${p.width} in ${p.viewport}`);
        check(p.small.length === 0, `${page}: every control is big enough to touch: ${p.small}`);
        if (p.screen)
            check(p.screen[0] <= 390 - 16 && p.screen[0] >= 300 && Math.abs(p.screen[0] * 3 - p.screen[1] * 4) <= 4,
                  `the transitions' screen fits the width at 4:3: ${p.screen}`);
    }
    // A tap ends the saver.
    await connection.open(`${origin}/index.html`);
    await connection.until(`document.body.dataset.state === "running"`, 20000, "the saver starts on a phone");
    await sleep(500);
    for (const type of ["touchStart", "touchEnd"])
        await connection.send("Input.dispatchTouchEvent",
                              { type, touchPoints: type === "touchEnd" ? [] : [{ x: 195, y: 500 }] });
    await ended(connection);
    const again = await connection.evaluate(`document.getElementById("again").getBoundingClientRect().height`);
    check(again >= 40, `a tap ends the saver; the button that starts it again is big enough to touch: ${again}`);
    // So does a finger drawn across the screen, its fifth move as the mouse's.
    await connection.open(`${origin}/index.html`);
    await connection.until(`document.body.dataset.state === "running"`, 20000, "the saver starts on a phone");
    await sleep(500);
    await connection.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [{ x: 100, y: 500 }] });
    for (let i = 1; i <= 5; ++i)
        await connection.send("Input.dispatchTouchEvent", { type: "touchMove", touchPoints: [{ x: 100 + 20 * i, y: 500 }] });
    await ended(connection);
    check(true, "a finger's drag ends the saver");
    await connection.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
}

// The saver's canvas: black bars left and right of a 960 x 720 picture in the middle, the
// clear colour (0x000022 at 16 bits, bit-replicated) filling most of it, and fireworks: the
// pixels of any other colour.
const kSaverPixels = `(() => {
    const canvas = Module.canvas;
    const data = canvas.getContext("2d").getImageData(0, 0, canvas.width, canvas.height).data;
    let barPixels = 0, blackBar = 0, picture = 0, clear = 0, other = 0;
    for (let y = 0; y < canvas.height; ++y)
        for (let x = 0; x < canvas.width; ++x) {
            const i = (y * canvas.width + x) * 4, r = data[i], g = data[i + 1], b = data[i + 2];
            if (x < 160 || x >= 1120) {
                barPixels++;
                blackBar += r == 0 && g == 0 && b == 0;
            } else {
                picture++;
                const isClear = r == 0 && g == 0 && b == 33;
                clear += isClear;
                other += !isClear;
            }
        }
    return { width: canvas.width, height: canvas.height, barPixels, blackBar, picture, clear, other };
})()`;

// The saver from its start, with the page's figures; again through the page's button.
async function startSaver(connection, origin) {
    if (origin)
        await connection.open(`${origin}/index.html?stats`);
    else
        await connection.evaluate(`document.getElementById("again").click()`);
    await connection.until(`document.body.dataset.state === "running" && frames > 10`, 20000,
                           "the saver starts and draws");
}

const ended = connection => connection.until(`document.body.dataset.state === "ended"`, 10000, "the saver ends");

function moveTo(connection, x, y) {
    return connection.send("Input.dispatchMouseEvent", { type: "mouseMoved", x, y });
}

async function click(connection, x, y) {
    for (const type of ["mousePressed", "mouseReleased"])
        await connection.send("Input.dispatchMouseEvent", { type, x, y, button: "left", clickCount: 1 });
}

async function pressKey(connection, key, code, keyCode) {
    for (const type of ["rawKeyDown", "keyUp"])
        await connection.send("Input.dispatchKeyEvent", { type, key, code, windowsVirtualKeyCode: keyCode });
}

// Each way the user ends the saver, from a fresh page.
const kEnders = [
    ["a key", connection => pressKey(connection, "a", "KeyA", 65)],
    ["a button", connection => click(connection, 640, 360)],
    ["five moves", async connection => {
        for (let i = 1; i <= 4; ++i)
            await moveTo(connection, 600 + 10 * i, 300);
        await sleep(1000);
        check(await connection.evaluate(`document.body.dataset.state`) === "running", "four moves leave the saver running");
        await moveTo(connection, 700, 300);
    }],
];

// The figures keep only the recent frames: after thousands of frames, the median is that of
// the last ones, over a bounded number of them.
async function saverFigures(connection) {
    const stats = await connection.evaluate(`(() => {
        for (let i = 0; i < 5000; ++i)
            Module.onFrame(i < 3000 ? 1 : 7, 0.5);
        return document.getElementById("stats").textContent;
    })()`);
    const [, median, count] = stats.match(/median frame ([\d.]+) ms over the last (\d+) frames/) ?? [];
    check(median === "7.00" && Number(count) > 0 && Number(count) <= 1000,
          `the figures are of a bounded window of recent frames: ${stats}`);
}

// The full-screen button and the F key switch full screen; neither ends the saver.
async function fullScreen(connection) {
    const box = await connection.evaluate(`(() => {
        const button = document.getElementById("full-screen");
        const r = button.getBoundingClientRect();
        return button.hidden ? null : [r.x + r.width / 2, r.y + r.height / 2];
    })()`);
    check(box !== null, `the saver page has a full-screen button: ${box}`);
    if (!box)
        return;
    await click(connection, box[0], box[1]);
    await connection.until(`document.fullscreenElement !== null`, 5000, "the button goes full screen");
    await pressKey(connection, "f", "KeyF", 70);
    await connection.until(`document.fullscreenElement === null`, 5000, "F leaves full screen");
    await pressKey(connection, "f", "KeyF", 70);
    await connection.until(`document.fullscreenElement !== null`, 5000, "F goes full screen");
    await sleep(1000);
    check(await connection.evaluate(`document.body.dataset.state`) === "running",
          "the full-screen button and key leave the saver running");
    await connection.evaluate(`document.exitFullscreen()`);
    await connection.until(`document.fullscreenElement === null`, 5000, "full screen ends");
}

async function saverPage(connection, origin) {
    await startSaver(connection, origin);
    // A few seconds of the page's time for the fireworks to rise.
    await sleep(4000);
    const p = await connection.evaluate(kSaverPixels);
    check(p.width === 1280 && p.height === 720, `the canvas follows the page: ${p.width} x ${p.height}`);
    check(p.blackBar === p.barPixels, `the side bars are black: ${p.blackBar} of ${p.barPixels}`);
    check(p.clear > p.picture / 2, `the clear colour fills the picture: ${p.clear} of ${p.picture}`);
    check(p.other > 0, `fireworks in the picture: ${p.other} pixels`);
    console.log(`     ${await connection.evaluate(`document.getElementById("stats").textContent`)}`);
    // A tall page: the picture across its width, bars above and below.
    await connection.send("Emulation.setDeviceMetricsOverride", { width: 640, height: 720, deviceScaleFactor: 1, mobile: false });
    await connection.until(`Module.canvas.height === 720 && Module.canvas.width === 640`, 5000, "the canvas follows the page");
    await sleep(200);
    const bars = await connection.evaluate(`(() => {
        const c = Module.canvas.getContext("2d");
        const black = (y, h) => c.getImageData(0, y, 640, h).data.every((v, i) => i % 4 == 3 || v == 0);
        return black(0, 120) && black(600, 120) && !black(120, 480);
    })()`);
    check(bars, "a tall page letterboxes the picture above and below");
    await desktop(connection);
    await fullScreen(connection);
    await saverFigures(connection);
    for (const [what, end] of kEnders) {
        if (what !== kEnders[0][0])
            await startSaver(connection, null);
        await end(connection);
        await ended(connection);
        check(await connection.evaluate(`!document.getElementById("ended").hidden && !document.getElementById("again").hidden`),
              `${what} ends the saver; the page says so and offers it again`);
    }
}

// The canvas against the PNG, decoded by the page, pixel by pixel.
const comparePng = base64 => `(async () => {
    const bytes = Uint8Array.from(atob("${base64}"), c => c.charCodeAt(0));
    const image = await createImageBitmap(new Blob([bytes], { type: "image/png" }),
                                          { colorSpaceConversion: "none", premultiplyAlpha: "none" });
    const expected = new OffscreenCanvas(image.width, image.height).getContext("2d");
    expected.drawImage(image, 0, 0);
    const want = expected.getImageData(0, 0, image.width, image.height).data;
    const canvas = Module.canvas;
    const got = canvas.getContext("2d").getImageData(0, 0, canvas.width, canvas.height).data;
    let differing = 0, first = -1;
    for (let i = 0; i < want.length; i += 4)
        if (want[i] !== got[i] || want[i + 1] !== got[i + 1] || want[i + 2] !== got[i + 2]) {
            differing++;
            if (first < 0) first = i / 4;
        }
    return { size: [image.width, image.height, canvas.width, canvas.height], differing, first };
})()`;

// A bitmap of the user's: 24 bits, an odd size (padded rows), its own colours; with the
// 40-byte info header or the 12-byte core header.
function userBitmap(name, width, height, core = false) {
    const header = core ? 12 : 40;
    const at = 14 + header;
    const row = Math.ceil((width * 3) / 4) * 4;
    const file = Buffer.alloc(at + row * height);
    file.write("BM", 0, "latin1");
    file.writeUInt32LE(file.length, 2);
    file.writeUInt32LE(at, 10);
    file.writeUInt32LE(header, 14);
    if (core) {
        file.writeUInt16LE(width, 18);
        file.writeUInt16LE(height, 20);
        file.writeUInt16LE(1, 22);
        file.writeUInt16LE(24, 24);
    } else {
        file.writeInt32LE(width, 18);
        file.writeInt32LE(height, 22);
        file.writeUInt16LE(1, 26);
        file.writeUInt16LE(24, 28);
    }
    for (let y = 0; y < height; ++y)
        for (let x = 0; x < width; ++x)
            file.set([(x * 7) & 0xff, 255 - ((y * 5) & 0xff), (x * y) & 0xff], at + y * row + x * 3);
    const path = join(scratch, name);
    writeFileSync(path, file);
    return path;
}

// The page's canvas against sprite-demo's PNG of the same bitmap, mode, alpha and place.
async function compareWithSpriteDemo(connection, bitmap, mode, alpha, x, y) {
    const want = `${mode} ${alpha} ${x},${y}`;
    try {
        await connection.until(`document.body.dataset.drawn === "${want}"`, 10000, `mode ${mode} at alpha ${alpha} drawn at ${x},${y}`);
    } catch (error) {
        check(false, `${error.message}: ${await connection.evaluate(`JSON.stringify(document.body.dataset)`)}`);
    }
    const png = join(scratch, `mode${mode}.png`);
    execFileSync(spriteDemo, ["--bitmap", bitmap, "--mode", `${mode}`, "--alpha", `${alpha}`,
                              "--x", `${x}`, "--y", `${y}`, "--png", png]);
    const result = await connection.evaluate(comparePng(readFileSync(png).toString("base64")));
    check(result.size.join() === "640,480,640,480", `the same size: ${result.size}`);
    check(result.differing === 0,
          `${basename(bitmap)}, mode ${mode} at alpha ${alpha} at ${x},${y}, is pixel-identical to ` +
          `sprite-demo --png: ${result.differing} differ (first ${result.first})`);
}

const choose = (mode, alpha) => `(() => {
    const mode = document.getElementById("mode"), alpha = document.getElementById("alpha");
    mode.value = "${mode}"; alpha.value = "${alpha}";
    mode.dispatchEvent(new Event("change"));
})()`;

// The input is named by a reference of the page's own script world, not by a DOM node id: those
// are let go of whenever the document is updated, as it may be while the page still loads.
async function pick(connection, path) {
    const { result } = await connection.send("Runtime.evaluate", { expression: `document.getElementById("bitmap")` });
    await connection.send("DOM.setFileInputFiles", { objectId: result.objectId, files: [path] });
}

// What reaches the module from now on, counted by the function called.
const kCountCalls = `(() => {
    const call = Module.ccall;
    window.moduleCalls = {};
    Module.ccall = (name, ...rest) => {
        moduleCalls[name] = (moduleCalls[name] ?? 0) + 1;
        return call(name, ...rest);
    };
})()`;

// A file that cannot be drawn says so, with the reason; the bitmap on show stays and draws.
async function refused(connection, path, reason, shown) {
    await pick(connection, path);
    await connection.until(`document.body.dataset.state === "failed"`, 10000, `${basename(path)} is refused`);
    const status = await connection.evaluate(`document.getElementById("status").textContent`);
    check(status.startsWith(`cannot draw ${basename(path)}: `) && reason.test(status),
          `a file that cannot be drawn is said so, with the reason: ${status}`);
    await connection.evaluate(choose(16, 0.7));
    await compareWithSpriteDemo(connection, shown.path, 16, 0.7, ...shown.place);
}

async function openTransitions(connection, origin) {
    await connection.open(`${origin}/transitions.html`);
    await connection.until(`document.body.dataset.state === "drawn"`, 20000, "the transitions page draws");
}

const kPicture = { path: join(site, "picture.bmp"), place: [192, 144] };

async function transitionsPage(connection, origin) {
    await openTransitions(connection, origin);
    const names = await connection.evaluate(`[...document.getElementById("mode").options].map(o => o.text)`);
    check(names.length === 32, `the picker offers mode 0 and the 31 transitions: ${names.length}`);
    check(new Set(names.map(name => name.replace(/^\d+: /, ""))).size === names.length,
          `every mode has a name of its own: ${names.join(" | ")}`);
    const about = await connection.evaluate(`document.getElementById("about")?.textContent ?? ""`);
    check(/\bmode\b/.test(about) && /\balpha\b/.test(about) && /\bblack\b/.test(about),
          "the page says what it shows: the mode, the alpha, the screen's colour");
    await connection.evaluate(choose(5, 0.5));
    await compareWithSpriteDemo(connection, kPicture.path, 5, 0.5, ...kPicture.place);

    // Bitmaps picked from disk, in other mode families: the size as the platform reads it,
    // whatever the header, and centred also when larger than the screen.
    const bitmaps = [
        [userBitmap("picked.bmp", 101, 37), 13, 0.3, 269, 221],
        [userBitmap("core.bmp", 77, 45, true), 20, 0.6, 281, 217],
        [userBitmap("large.bmp", 701, 503), 2, 0.4, -31, -12],
    ];
    for (const [path, mode, alpha, x, y] of bitmaps) {
        await connection.evaluate(choose(mode, alpha));
        await pick(connection, path);
        await compareWithSpriteDemo(connection, path, mode, alpha, x, y);
    }
}

// A storm of slider moves: drawn from the bitmap read, which is not read again.
async function sliderStorm(connection, origin) {
    await openTransitions(connection, origin);
    await connection.evaluate(kCountCalls);
    await connection.evaluate(`(() => {
        const alpha = document.getElementById("alpha");
        for (let i = 0; i <= 200; ++i) {
            alpha.value = (i % 100) / 100;
            alpha.dispatchEvent(new Event("input"));
        }
        alpha.value = "0.25";
        alpha.dispatchEvent(new Event("input"));
    })()`);
    await compareWithSpriteDemo(connection, kPicture.path, 5, 0.25, ...kPicture.place);
    const calls = await connection.evaluate(`moduleCalls`);
    check(!calls.qel_open_bitmap && calls.qel_draw_bitmap >= 1 && calls.qel_draw_bitmap <= 3,
          `202 slider moves draw at most once a frame without reading the bitmap again: ${JSON.stringify(calls)}`);
}

// Files that cannot be drawn: a folder, which cannot be read, and a file that is no bitmap.
async function refusals(connection, origin) {
    await openTransitions(connection, origin);
    const folder = join(scratch, "folder.bmp");
    mkdirSync(folder);
    await refused(connection, folder, /cannot be read/, kPicture);
    const text = join(scratch, "notes.bmp");
    writeFileSync(text, "BM, but no bitmap\n");
    await refused(connection, text, /reader/, kPicture);
}

// A bitmap picked while the module is still loading is kept and drawn once it is ready.
async function earlyPick(connection, origin) {
    await connection.send("Fetch.enable", { patterns: [{ urlPattern: "*transitions.wasm*", requestStage: "Request" }] });
    const paused = new Promise(resolve => connection.on("Fetch.requestPaused", resolve));
    await connection.open(`${origin}/transitions.html`);
    const { requestId } = await within(paused, 30000, "the module's request");
    const path = userBitmap("early.bmp", 64, 48);
    await pick(connection, path);
    const state = await connection.evaluate(`document.body.dataset.state`);
    check(state === "loading", `the pick is made before the module is ready: ${state}`);
    await connection.send("Fetch.continueRequest", { requestId });
    await connection.send("Fetch.disable");
    await compareWithSpriteDemo(connection, path, 5, 0.5, 288, 216);
}

try {
    const origin = await serve();
    const connection = await Connection.open(await launchBrowser());
    await newPage(connection);
    const parts = [phonePages, saverPage, transitionsPage, sliderStorm, refusals, earlyPick];
    for (const part of parts) {
        try {
            await part(connection, origin);
        } catch (error) {
            check(false, `${part.name}: ${error.message}`);
        }
    }
    await connection.send("Browser.close", {}, undefined).catch(() => {});
} catch (error) {
    check(false, error.message);
} finally {
    for (const child of children)
        await stop(child);
    rmSync(scratch, { recursive: true, force: true });
}
process.exit(failures ? 1 : 0);
