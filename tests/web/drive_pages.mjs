// Drives the web pages in headless Chromium through its DevTools protocol: the saver
// letterboxed in a 1280 x 720 page, ended by a key; the transitions page's mode 5 at alpha 0.5
// against sprite-demo's PNG of the same bitmap. Exits 0 when all holds, 1 on a failure, 77
// (skipped) without Chromium or a built site.
// Usage: node --experimental-websocket drive_pages.mjs SITE_DIR SPRITE_DEMO
import { spawn, execFileSync } from "node:child_process";
import { existsSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";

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

function start(command, args) {
    const child = spawn(command, args, { stdio: ["ignore", "pipe", "pipe"] });
    children.push(child);
    return child;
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
    const browser = start(chromiumPath, args);
    const [, url] = await waitForLine(browser.stderr, /DevTools listening on (ws:\/\/\S+)/, 30000, "chromium");
    return url;
}

// One DevTools connection: commands by id, events by name, one page session.
class Connection {
    constructor(socket) {
        this.socket = socket;
        this.nextId = 1;
        this.pending = new Map();
        socket.onmessage = message => {
            const data = JSON.parse(message.data);
            // The page's own words, for the log of a failure.
            if (data.method === "Runtime.consoleAPICalled")
                console.log(`     page: ${data.params.args.map(a => a.value ?? a.description).join(" ")}`);
            if (data.method === "Runtime.exceptionThrown")
                console.log(`     page: ${data.params.exceptionDetails.exception?.description ?? data.params.exceptionDetails.text}`);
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
        return new Promise((resolve, reject) => this.pending.set(id, { resolve, reject }));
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
            await new Promise(resolve => setTimeout(resolve, 100));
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
    await connection.send("Emulation.setDeviceMetricsOverride",
                          { width: 1280, height: 720, deviceScaleFactor: 1, mobile: false });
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
    await connection.until(`document.body.dataset.state === "running" && work.length > 10`, 20000,
                           "the saver starts and draws");
}

const ended = connection => connection.until(`document.body.dataset.state === "ended"`, 10000, "the saver ends");

function moveTo(connection, x, y) {
    return connection.send("Input.dispatchMouseEvent", { type: "mouseMoved", x, y });
}

// Each way the user ends the saver, from a fresh page.
const kEnders = [
    ["a key", async connection => {
        for (const type of ["rawKeyDown", "keyUp"])
            await connection.send("Input.dispatchKeyEvent",
                                  { type, key: "a", code: "KeyA", windowsVirtualKeyCode: 65 });
    }],
    ["a button", async connection => {
        for (const type of ["mousePressed", "mouseReleased"])
            await connection.send("Input.dispatchMouseEvent",
                                  { type, x: 640, y: 360, button: "left", clickCount: 1 });
    }],
    ["five moves", async connection => {
        for (let i = 1; i <= 4; ++i)
            await moveTo(connection, 600 + 10 * i, 300);
        await new Promise(resolve => setTimeout(resolve, 1000));
        check(await connection.evaluate(`document.body.dataset.state`) === "running", "four moves leave the saver running");
        await moveTo(connection, 700, 300);
    }],
];

async function saverPage(connection, origin) {
    await startSaver(connection, origin);
    // A few seconds of the page's time for the fireworks to rise.
    await new Promise(resolve => setTimeout(resolve, 4000));
    const p = await connection.evaluate(kSaverPixels);
    check(p.width === 1280 && p.height === 720, `the canvas follows the page: ${p.width} x ${p.height}`);
    check(p.blackBar === p.barPixels, `the side bars are black: ${p.blackBar} of ${p.barPixels}`);
    check(p.clear > p.picture / 2, `the clear colour fills the picture: ${p.clear} of ${p.picture}`);
    check(p.other > 0, `fireworks in the picture: ${p.other} pixels`);
    console.log(`     ${await connection.evaluate(`document.getElementById("stats").textContent`)}`);
    // A tall page: the picture across its width, bars above and below.
    await connection.send("Emulation.setDeviceMetricsOverride", { width: 640, height: 720, deviceScaleFactor: 1, mobile: false });
    await connection.until(`Module.canvas.height === 720 && Module.canvas.width === 640`, 5000, "the canvas follows the page");
    await new Promise(resolve => setTimeout(resolve, 200));
    const bars = await connection.evaluate(`(() => {
        const c = Module.canvas.getContext("2d");
        const black = (y, h) => c.getImageData(0, y, 640, h).data.every((v, i) => i % 4 == 3 || v == 0);
        return black(0, 120) && black(600, 120) && !black(120, 480);
    })()`);
    check(bars, "a tall page letterboxes the picture above and below");
    await connection.send("Emulation.setDeviceMetricsOverride", { width: 1280, height: 720, deviceScaleFactor: 1, mobile: false });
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

// A bitmap of the user's: 24 bits, an odd size (padded rows), its own colours.
function userBitmap(path, width, height) {
    const row = Math.ceil((width * 3) / 4) * 4;
    const file = Buffer.alloc(54 + row * height);
    file.write("BM", 0, "latin1");
    file.writeUInt32LE(file.length, 2);
    file.writeUInt32LE(54, 10);
    file.writeUInt32LE(40, 14);
    file.writeInt32LE(width, 18);
    file.writeInt32LE(height, 22);
    file.writeUInt16LE(1, 26);
    file.writeUInt16LE(24, 28);
    for (let y = 0; y < height; ++y)
        for (let x = 0; x < width; ++x)
            file.set([(x * 7) & 0xff, 255 - y * 5, (x * y) & 0xff], 54 + y * row + x * 3);
    writeFileSync(path, file);
}

// The page's canvas against sprite-demo's PNG of the same bitmap, mode, alpha and place.
async function compareWithSpriteDemo(connection, bitmap, mode, alpha, x, y) {
    const drawn = await connection.evaluate(`document.body.dataset.drawn`);
    check(drawn === `${mode} ${alpha} ${x},${y}`, `mode ${mode} at alpha ${alpha} drawn at the centre: ${drawn}`);
    const png = join(scratch, `mode${mode}.png`);
    execFileSync(spriteDemo, ["--bitmap", bitmap, "--mode", `${mode}`, "--alpha", `${alpha}`,
                              "--x", `${x}`, "--y", `${y}`, "--png", png]);
    const result = await connection.evaluate(comparePng(readFileSync(png).toString("base64")));
    check(result.size.join() === "640,480,640,480", `the same size: ${result.size}`);
    check(result.differing === 0,
          `pixel-identical to sprite-demo --png: ${result.differing} differ (first ${result.first})`);
}

const choose = (mode, alpha) => `(() => {
    const mode = document.getElementById("mode"), alpha = document.getElementById("alpha");
    mode.value = "${mode}"; alpha.value = "${alpha}";
    mode.dispatchEvent(new Event("change"));
})()`;

async function transitionsPage(connection, origin) {
    await connection.open(`${origin}/transitions.html`);
    await connection.until(`document.body.dataset.state === "drawn"`, 20000, "the transitions page draws");
    check(await connection.evaluate(`document.getElementById("mode").options.length`) === 32,
          "the picker offers mode 0 and the 31 transitions");
    await connection.evaluate(choose(5, 0.5));
    await compareWithSpriteDemo(connection, join(site, "picture.bmp"), 5, 0.5, 192, 144);

    // A bitmap picked from disk, in another mode family.
    await connection.evaluate(choose(13, 0.3));
    const picked = join(scratch, "picked.bmp");
    userBitmap(picked, 101, 37);
    await connection.send("DOM.enable");
    const { root } = await connection.send("DOM.getDocument");
    const { nodeId } = await connection.send("DOM.querySelector", { nodeId: root.nodeId, selector: "#bitmap" });
    await connection.send("DOM.setFileInputFiles", { nodeId, files: [picked] });
    await connection.until(`document.body.dataset.drawn.endsWith("269,221")`, 10000, "the picked bitmap is drawn");
    await compareWithSpriteDemo(connection, picked, 13, 0.3, 269, 221);
}

try {
    const origin = await serve();
    const connection = await Connection.open(await launchBrowser());
    await newPage(connection);
    await saverPage(connection, origin);
    await transitionsPage(connection, origin);
    await connection.send("Browser.close", {}, undefined).catch(() => {});
} catch (error) {
    check(false, error.message);
} finally {
    for (const child of children)
        child.kill();
    rmSync(scratch, { recursive: true, force: true });
}
process.exit(failures ? 1 : 0);
