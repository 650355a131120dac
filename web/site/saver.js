// The saver page: starts the module as the saver's run switch would, offers full screen (its
// button or the F key, neither of which ends the saver), says when the saver has ended, and
// with ?stats shows the median time the module takes to make a frame.
"use strict";

const body = document.body;
const fullScreenButton = document.getElementById("full-screen");
const statsOn = new URLSearchParams(location.search).has("stats");

// The figures of the most recent frames only, however long the saver runs.
const kRecentFrames = 600;

class Recent {
    constructor() {
        this.values = [];
        this.next = 0;
    }
    add(value) {
        this.values[this.next] = value;
        this.next = (this.next + 1) % kRecentFrames;
    }
    median() {
        const sorted = [...this.values].sort((a, b) => a - b);
        const middle = sorted.length >> 1;
        return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
    }
}

const work = new Recent(); // milliseconds each frame took, between the browser's turns
const canvasWork = new Recent(); // the part of it spent putting the picture on the canvas
const intervals = new Recent(); // milliseconds between frames
let frames = 0;
let lastFrame = 0;

function showStats() {
    const stats = document.getElementById("stats");
    stats.hidden = false;
    stats.textContent = `median frame ${work.median().toFixed(2)} ms over the last ` +
        `${work.values.length} frames (on the canvas ${canvasWork.median().toFixed(2)} ms); ` +
        `median interval ${intervals.median().toFixed(2)} ms`;
}

function toggleFullScreen() {
    if (document.fullscreenElement)
        document.exitFullscreen().catch(() => {});
    else
        document.documentElement.requestFullscreen().catch(() => {});
}

var Module = {
    canvas: document.getElementById("screen"),
    arguments: ["/s"],
    onRuntimeInitialized() {
        body.dataset.state = "running";
        fullScreenButton.hidden = !document.fullscreenEnabled;
        Module.canvas.focus();
    },
    onFrame(ms, canvasMs) {
        frames++;
        if (!statsOn)
            return;
        const now = performance.now();
        if (lastFrame)
            intervals.add(now - lastFrame);
        lastFrame = now;
        work.add(ms);
        canvasWork.add(canvasMs);
        if (frames % 60 == 0)
            showStats();
    },
    onExit(code) {
        body.dataset.state = "ended";
        body.dataset.exitCode = code;
        fullScreenButton.hidden = true;
        document.getElementById("ended").hidden = false;
        document.getElementById("again").focus();
    },
};

// The button's click and the F key go to the page, not to the saver: they do not end it. The
// keys reach the page before the saver's own listener.
fullScreenButton.addEventListener("click", () => {
    toggleFullScreen();
    Module.canvas.focus(); // the saver's keys go on ending it
});
const isFullScreenKey = event =>
    event.code === "KeyF" && !event.ctrlKey && !event.altKey && !event.metaKey;
for (const type of ["keydown", "keyup"])
    window.addEventListener(type, event => {
        if (!isFullScreenKey(event))
            return;
        event.stopPropagation();
        event.preventDefault();
        if (type === "keydown" && !event.repeat && body.dataset.state !== "ended")
            toggleFullScreen();
    }, true);

document.getElementById("again").addEventListener("click", () => location.reload());

// The module ends the program by throwing its exit status through the browser's callback that
// resumed it; that is the saver's normal end, not an error of the page.
const isExit = error => error && error.name === "ExitStatus";
window.addEventListener("error", event => isExit(event.error) && event.preventDefault());
window.addEventListener("unhandledrejection", event => isExit(event.reason) && event.preventDefault());
