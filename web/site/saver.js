// The saver page: starts the module as the saver's run switch would, says when the saver has
// ended, and with ?stats shows the median time the module takes to make a frame.
"use strict";

const body = document.body;
const statsOn = new URLSearchParams(location.search).has("stats");
const work = []; // milliseconds each frame took, between the browser's turns
const canvasWork = []; // the part of it spent putting the picture on the canvas
const intervals = []; // milliseconds between frames
let lastFrame = 0;

function median(values) {
    const sorted = [...values].sort((a, b) => a - b);
    const middle = sorted.length >> 1;
    return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
}

function showStats() {
    const stats = document.getElementById("stats");
    stats.hidden = false;
    stats.textContent = `median frame ${median(work).toFixed(2)} ms over ${work.length} frames ` +
        `(on the canvas ${median(canvasWork).toFixed(2)} ms); ` +
        `median interval ${median(intervals).toFixed(2)} ms`;
    stats.dataset.medianFrameMs = median(work);
}

var Module = {
    canvas: document.getElementById("screen"),
    arguments: ["/s"],
    onRuntimeInitialized() {
        body.dataset.state = "running";
        Module.canvas.focus();
    },
    onFrame(ms, canvasMs) {
        if (!statsOn)
            return;
        const now = performance.now();
        if (lastFrame)
            intervals.push(now - lastFrame);
        lastFrame = now;
        work.push(ms);
        canvasWork.push(canvasMs);
        if (work.length % 60 == 0)
            showStats();
    },
    onExit(code) {
        body.dataset.state = "ended";
        body.dataset.exitCode = code;
        document.getElementById("ended").hidden = false;
        document.getElementById("again").focus();
    },
};

document.getElementById("again").addEventListener("click", () => location.reload());

// The module ends the program by throwing its exit status through the browser's callback that
// resumed it; that is the saver's normal end, not an error of the page.
const isExit = error => error && error.name === "ExitStatus";
window.addEventListener("error", event => isExit(event.error) && event.preventDefault());
window.addEventListener("unhandledrejection", event => isExit(event.reason) && event.preventDefault());
