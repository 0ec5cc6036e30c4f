// The page's side of the browser build: loads pyroskip.wasm, runs one game
// frame per 1/60 s from requestAnimationFrame, gathers the input word from
// keys, the first game pad and the touch buttons, plays the sounds through
// Web Audio and shows the picture on the canvas.
'use strict';

(() => {
    const Width = 800;
    const Height = 600;
    const FrameMs = 1000 / 60;
    // A callback this many frames behind the schedule (the tab was busy, the
    // machine stalled) starts a new schedule instead of running them all.
    const StallFrames = 4;
    const VoicesPerSound = 3;
    const DeadZone = 0.35;

    const Bit = { Down: 0x1, Left: 0x2, Right: 0x4, Up: 0x8, Confirm: 0x10, Slow: 0x20, Auto: 0x80 };
    // By physical key position, as on the desktop.
    const KeyBits = {
        ArrowDown: Bit.Down, Numpad2: Bit.Down,
        ArrowLeft: Bit.Left, Numpad4: Bit.Left,
        ArrowRight: Bit.Right, Numpad6: Bit.Right,
        ArrowUp: Bit.Up, Numpad8: Bit.Up,
        KeyZ: Bit.Confirm, KeyX: Bit.Slow, KeyA: Bit.Auto,
    };
    // Keys whose default action (scrolling) the page must not take.
    const QuietKeys = new Set(['ArrowDown', 'ArrowLeft', 'ArrowRight', 'ArrowUp', 'Space']);

    const params = new URLSearchParams(location.search);
    const canvas = document.getElementById('screen');
    const context = canvas.getContext('2d', { alpha: false });
    const image = context.createImageData(Width, Height);

    // ---- Input --------------------------------------------------------------
    const held = new Set();
    // Keys that went down since the last frame: a tap shorter than a frame
    // still counts once, as on the desktop.
    const tapped = new Set();
    let touchBits = 0;
    let touchTapped = 0;

    function keyBits(codes) {
        let bits = 0;
        for (const code of codes) {
            bits |= KeyBits[code] || 0;
        }
        return bits;
    }

    function padBits() {
        const pads = navigator.getGamepads ? navigator.getGamepads() : [];
        const pad = Array.from(pads).find((p) => p && p.connected);
        if (!pad) {
            return 0;
        }
        let bits = 0;
        const x = pad.axes[0] || 0;
        const y = pad.axes[1] || 0;
        if (Math.abs(y) > DeadZone) {
            bits |= y > 0 ? Bit.Down : Bit.Up;
        }
        if (Math.abs(x) > DeadZone) {
            bits |= x > 0 ? Bit.Right : Bit.Left;
        }
        const pressed = (i) => pad.buttons[i] && pad.buttons[i].pressed;
        if (pressed(0)) bits |= Bit.Confirm;
        if (pressed(1)) bits |= Bit.Slow;
        if (pressed(3)) bits |= Bit.Auto;
        return bits;
    }

    function pollBits() {
        const bits = keyBits(held) | keyBits(tapped) | padBits() | touchBits | touchTapped;
        tapped.clear();
        touchTapped = 0;
        return bits;
    }

    window.addEventListener('keydown', (event) => {
        if (KeyBits[event.code] !== undefined || QuietKeys.has(event.code)) {
            event.preventDefault();
        }
        held.add(event.code);
        tapped.add(event.code);
        unlockAudio();
    });
    window.addEventListener('keyup', (event) => {
        held.delete(event.code);
    });
    // Keys let go while the page was in the background never send keyup.
    window.addEventListener('blur', () => held.clear());

    function setUpTouch() {
        const pad = document.getElementById('touch');
        if (!pad) {
            return;
        }
        const touchOnly = matchMedia('(hover: none) and (pointer: coarse)').matches ||
            params.has('touch');
        pad.hidden = !touchOnly;
        for (const button of pad.querySelectorAll('button[data-bits]')) {
            const bits = Number(button.dataset.bits);
            const press = (event) => {
                event.preventDefault();
                button.setPointerCapture?.(event.pointerId);
                touchBits |= bits;
                touchTapped |= bits;
                unlockAudio();
            };
            const release = (event) => {
                event.preventDefault();
                touchBits &= ~bits;
            };
            button.addEventListener('pointerdown', press);
            button.addEventListener('pointerup', release);
            button.addEventListener('pointercancel', release);
            button.addEventListener('contextmenu', (event) => event.preventDefault());
        }
    }

    // ---- Sound --------------------------------------------------------------
    const AudioContextClass = window.AudioContext || window.webkitAudioContext;
    const audio = AudioContextClass ? new AudioContextClass() : null;
    // One entry per loaded handle: the file, its decoded buffer (null until it
    // has arrived), its voices. Files are fetched after start-up has named
    // them all, the music asked for at once first.
    const sounds = [];
    let soundsDecoded = 0;
    let soundsFailed = 0;

    function unlockAudio() {
        if (audio && audio.state === 'suspended' && running()) {
            audio.resume();
        }
    }

    function stopVoice(voice) {
        if (voice.source) {
            voice.source.onended = null;
            try {
                voice.source.stop();
            } catch (error) {
                // Never started: nothing to stop.
            }
            voice.source = null;
        }
        voice.looping = false;
    }

    function startVoice(sound, voice) {
        const source = audio.createBufferSource();
        source.buffer = sound.buffer;
        source.loop = voice.looping;
        source.connect(audio.destination);
        source.onended = () => {
            if (voice.source === source) {
                voice.source = null;
            }
        };
        source.start();
        voice.source = source;
    }

    // Fetches and decodes one sound. A sound asked for before it arrived
    // plays from its next request; music asked for meanwhile starts when it
    // is ready, from the top.
    async function loadSound(sound, onProgress) {
        if (sound.loading) {
            return sound.loading;
        }
        sound.loading = (async () => {
            try {
                const bytes = await fetchWithProgress(sound.path, onProgress);
                sound.buffer = await audio.decodeAudioData(bytes).catch(() => {
                    throw new Error('cannot be decoded');
                });
                ++soundsDecoded;
                for (const voice of sound.voices) {
                    if (voice.looping && !voice.source) {
                        startVoice(sound, voice);
                    }
                }
            } catch (error) {
                ++soundsFailed;
                tellProblem(`${sound.path} ${error.message}; the game plays on without it.`);
            }
        })();
        return sound.loading;
    }

    const imports = {
        now_ms: () => performance.now(),
        sound_load(pathPointer, length) {
            const path = new TextDecoder().decode(new Uint8Array(memory().buffer, pathPointer, length));
            if (!audio) {
                console.warn(`pyroskip: ${path}: this browser has no Web Audio; the game plays on without it`);
                return -1;
            }
            const sound = { path, buffer: null, loading: null, next: 0, voices: [] };
            for (let i = 0; i < VoicesPerSound; ++i) {
                sound.voices.push({ source: null, looping: false });
            }
            sounds.push(sound);
            return sounds.length - 1;
        },
        // The next voice in strict rotation, cut if it still sounds.
        sound_play(handle, loop) {
            const sound = sounds[handle];
            const voice = sound.voices[sound.next];
            sound.next = (sound.next + 1) % VoicesPerSound;
            stopVoice(voice);
            voice.looping = loop !== 0;
            if (sound.buffer) {
                startVoice(sound, voice);
            }
        },
        sound_stop(handle) {
            for (const voice of sounds[handle].voices) {
                stopVoice(voice);
            }
        },
    };

    // ---- The few system calls the C library makes --------------------------
    let instance = null;
    const memory = () => instance.exports.memory;
    let consoleLine = '';

    const wasi = {
        fd_write(fd, iovs, iovsLength, writtenPointer) {
            const view = new DataView(memory().buffer);
            let written = 0;
            for (let i = 0; i < iovsLength; ++i) {
                const base = view.getUint32(iovs + i * 8, true);
                const length = view.getUint32(iovs + i * 8 + 4, true);
                consoleLine += new TextDecoder().decode(new Uint8Array(memory().buffer, base, length));
                written += length;
            }
            let end;
            while ((end = consoleLine.indexOf('\n')) >= 0) {
                (fd === 2 ? console.warn : console.log)(consoleLine.slice(0, end));
                consoleLine = consoleLine.slice(end + 1);
            }
            view.setUint32(writtenPointer, written, true);
            return 0;
        },
        fd_close: () => 0,
        fd_seek: () => 70,  // ESPIPE: the console cannot seek
        fd_fdstat_get(fd, statPointer) {
            new Uint8Array(memory().buffer, statPointer, 24).fill(0);
            new DataView(memory().buffer).setUint8(statPointer, 2);  // a character device
            return 0;
        },
        environ_sizes_get(countPointer, sizePointer) {
            const view = new DataView(memory().buffer);
            view.setUint32(countPointer, 0, true);
            view.setUint32(sizePointer, 0, true);
            return 0;
        },
        environ_get: () => 0,
        proc_exit(code) {
            throw new Error(`pyroskip: the game stopped with status ${code}`);
        },
    };

    // ---- The frame schedule ------------------------------------------------
    let paused = document.hidden;
    let anchor = null;
    let framesSinceAnchor = 0;
    let framesRun = 0;
    // The test hook runs frames itself; the schedule then stays off.
    let driven = false;

    function running() {
        return !paused && !driven;
    }

    // With ?record the page keeps every frame's input word, so that a test
    // can replay the same game in the headless runner.
    const inputLog = params.has('record') ? [] : null;

    function runFrame(bits) {
        instance.exports.pyroskip_frame(bits);
        ++framesRun;
        inputLog?.push(bits);
    }

    // Takes the module's last picture and shows it.
    function show() {
        const pixels = new Uint8ClampedArray(memory().buffer, instance.exports.pyroskip_pixels(),
            Width * Height * 4);
        image.data.set(pixels);
        paint();
        if (titleShownMs === null) {
            titleShownMs = performance.now();
            loading.hidden = true;
        }
    }

    // Deadlines at anchor + k / 60 s; every deadline passed runs one frame.
    function tick(now) {
        requestAnimationFrame(tick);
        if (!running()) {
            anchor = null;
            return;
        }
        if (anchor === null || now - (anchor + framesSinceAnchor * FrameMs) > StallFrames * FrameMs) {
            anchor = now;
            framesSinceAnchor = 0;
        }
        let ran = false;
        while (now >= anchor + framesSinceAnchor * FrameMs) {
            runFrame(pollBits());
            ++framesSinceAnchor;
            ran = true;
        }
        if (ran) {
            show();
        }
    }

    // In the background the game and its sound stand still, as on the desktop.
    function setPaused(value) {
        paused = value;
        if (audio) {
            if (paused) {
                audio.suspend();
            } else if (audio.state === 'suspended') {
                audio.resume();
            }
        }
    }
    document.addEventListener('visibilitychange', () => setPaused(document.hidden));
    window.addEventListener('blur', () => setPaused(true));
    window.addEventListener('focus', () => setPaused(document.hidden));
    window.addEventListener('pointerdown', unlockAudio);

    // ---- Layout and scaling -------------------------------------------------
    // The picture keeps 4:3, as large as fits, centred on black; 1:1 at the
    // top left in an 800 x 600 window. The words go beside it when the window
    // has this much room to spare at the side, else below it.
    const SideWordsWidth = 280;
    const layout = document.getElementById('layout');
    const stage = document.getElementById('stage');
    const enlarged = document.createElement('canvas');
    const enlargedContext = enlarged.getContext('2d', { alpha: false });
    const source = document.createElement('canvas');
    source.width = Width;
    source.height = Height;
    const sourceContext = source.getContext('2d', { alpha: false });
    // Where the picture lies on the canvas, in device pixels.
    let place = { x: 0, y: 0, width: Width, height: Height, scale: 1 };

    function fitStage() {
        const side = innerWidth - Math.floor(innerHeight * Width / Height) >= SideWordsWidth;
        layout.classList.toggle('side', side);
        stage.style.width = `${side ? Math.floor(innerHeight * Width / Height) : innerWidth}px`;
        stage.style.height = `${innerHeight}px`;
    }

    // The canvas covers the stage pixel for pixel in device pixels, so that
    // the browser shows it without scaling it again.
    function sizeCanvas(deviceWidth, deviceHeight) {
        if (canvas.width !== deviceWidth || canvas.height !== deviceHeight) {
            canvas.width = deviceWidth;
            canvas.height = deviceHeight;
        }
        const scale = Math.min(deviceWidth / Width, deviceHeight / Height);
        const width = Math.round(Width * scale);
        const height = Math.round(Height * scale);
        place = { x: Math.floor((deviceWidth - width) / 2), y: Math.floor((deviceHeight - height) / 2),
            width, height, scale };
        canvas.style.width = `${stage.clientWidth}px`;
        canvas.style.height = `${stage.clientHeight}px`;
        if (titleShownMs !== null) {
            paint();
        }
    }

    // Whole multiples are crisp squares. Between them the picture is
    // enlarged by nearest-neighbour to the whole multiple above and smoothed
    // down from there: every game pixel then keeps the same width, with at
    // most one blended column at its edge, where plain nearest-neighbour
    // would make some a device pixel wider than others and plain smoothing
    // would blur every edge.
    function paint() {
        const { x, y, width, height } = place;
        if (width === Width && height === Height) {
            context.putImageData(image, x, y);
            return;
        }
        sourceContext.putImageData(image, 0, 0);
        const multiple = Math.max(1, Math.ceil(width / Width - 1e-9));
        context.fillStyle = '#000';
        context.fillRect(0, 0, canvas.width, canvas.height);
        if (width === Width * multiple) {
            context.imageSmoothingEnabled = false;
            context.drawImage(source, x, y, width, height);
            return;
        }
        if (enlarged.width !== Width * multiple) {
            enlarged.width = Width * multiple;
            enlarged.height = Height * multiple;
        }
        enlargedContext.imageSmoothingEnabled = false;
        enlargedContext.drawImage(source, 0, 0, enlarged.width, enlarged.height);
        context.imageSmoothingEnabled = true;
        context.imageSmoothingQuality = width * 2 >= enlarged.width ? 'low' : 'medium';
        context.drawImage(enlarged, x, y, width, height);
    }

    function fit() {
        fitStage();
        const ratio = devicePixelRatio || 1;
        sizeCanvas(Math.round(stage.clientWidth * ratio), Math.round(stage.clientHeight * ratio));
    }
    window.addEventListener('resize', fit);
    // The exact device pixels the canvas covers, where the browser tells them
    // (a browser that only pretends to another ratio reports CSS pixels).
    if (window.ResizeObserver) {
        try {
            new ResizeObserver((entries) => {
                const box = entries[0].devicePixelContentBoxSize?.[0];
                const ratio = devicePixelRatio || 1;
                if (box && Math.abs(box.inlineSize - stage.clientWidth * ratio) <= 1 &&
                    Math.abs(box.blockSize - stage.clientHeight * ratio) <= 1) {
                    sizeCanvas(box.inlineSize, box.blockSize);
                }
            }).observe(canvas, { box: 'device-pixel-content-box' });
        } catch (error) {
            // Without it the rounded size serves.
        }
    }

    // ---- Loading -----------------------------------------------------------
    const loading = document.getElementById('loading');
    const loadingWhat = document.getElementById('loading-what');
    const loadingBar = document.getElementById('loading-bar');
    const notice = document.getElementById('notice');
    let titleShownMs = null;

    function showProgress(what) {
        return (done, total) => {
            const kilobytes = (n) => Math.round(n / 1000);
            loadingWhat.textContent = total
                ? `${what}… ${kilobytes(done)} of ${kilobytes(total)} kB`
                : `${what}… ${kilobytes(done)} kB`;
            if (total) {
                loadingBar.value = done / total;
            } else {
                loadingBar.removeAttribute('value');
            }
        };
    }

    // A plain line on the page for a file that did not load; the game goes on.
    function tellProblem(text) {
        console.warn(`pyroskip: ${text}`);
        notice.hidden = false;
        notice.textContent = notice.textContent ? `${notice.textContent} ${text}` : text;
    }

    // The page cannot show the game at all: it says so in the picture's place.
    function failStart(text) {
        console.error(`pyroskip: ${text}`);
        loading.hidden = false;
        loading.classList.add('failed');
        loadingWhat.textContent = `Pyroskip could not start: ${text}`;
        loadingBar.hidden = true;
    }

    async function fetchWithProgress(path, onProgress) {
        onProgress?.(0, 0);
        let response;
        try {
            response = await fetch(path);
        } catch (error) {
            throw new Error('could not be fetched (no connection to the server)');
        }
        if (!response.ok) {
            const status = `${response.status} ${response.statusText}`.trim();
            throw new Error(`could not be fetched (HTTP ${status})`);
        }
        const total = Number(response.headers.get('Content-Length')) || 0;
        if (!onProgress || !response.body) {
            return response.arrayBuffer();
        }
        const reader = response.body.getReader();
        const chunks = [];
        let done = 0;
        onProgress(0, total);
        for (;;) {
            const { done: finished, value } = await reader.read();
            if (finished) {
                break;
            }
            chunks.push(value);
            done += value.length;
            onProgress(done, total);
        }
        const bytes = new Uint8Array(done);
        let at = 0;
        for (const chunk of chunks) {
            bytes.set(chunk, at);
            at += chunk.length;
        }
        return bytes.buffer;
    }

    // ---- Start ---------------------------------------------------------------
    async function loadModule() {
        if (!window.WebAssembly) {
            throw new Error('this browser runs no WebAssembly');
        }
        let bytes;
        try {
            bytes = await fetchWithProgress('pyroskip.wasm', showProgress('Loading the game'));
        } catch (error) {
            throw new Error(`pyroskip.wasm ${error.message}`);
        }
        let module;
        try {
            module = await WebAssembly.compile(bytes);
            instance = await WebAssembly.instantiate(module, {
                wasi_snapshot_preview1: wasi,
                pyroskip: imports,
            });
        } catch (error) {
            throw new Error(`pyroskip.wasm is not this page's game module (${error.message})`);
        }
        instance.exports._initialize();
    }

    // The title starts once the module and the music it asks for at once can
    // play; the other sounds come after, one at a time, in the order the game
    // loaded them.
    async function start() {
        fit();
        setUpTouch();
        try {
            await loadModule();
        } catch (error) {
            failStart(error.message);
            return;
        }
        const seed = params.has('seed') ? Number(params.get('seed')) >>> 0
            : Math.floor(performance.timeOrigin + performance.now()) & 0x7FFFFFFF;
        instance.exports.pyroskip_start(seed);
        for (const sound of sounds.filter((s) => s.voices.some((v) => v.looping))) {
            await loadSound(sound, showProgress('Loading the music'));
        }
        driven = params.has('test');
        const readyMs = performance.now();
        window.pyroskip = {
            // For the tests: run frames with given input words and show the last.
            runFrames(words) {
                driven = true;
                for (const word of words) {
                    runFrame(word >>> 0);
                }
                show();
                return framesRun;
            },
            // For the tests: show a picture of 800 x 600 RGBA bytes as a frame.
            showPicture(bytes) {
                driven = true;
                image.data.set(bytes);
                paint();
            },
            // For the bench: milliseconds of each frame's logic and drawing.
            timeFrames(words) {
                driven = true;
                return words.map((word) => {
                    const start = performance.now();
                    runFrame(word >>> 0);
                    return performance.now() - start;
                });
            },
            state: () => ({
                framesRun,
                readyMs,
                titleShownMs,
                paused,
                screen: instance.exports.pyroskip_screen(),
                soundsLoaded: sounds.length,
                soundsDecoded,
                soundsFailed,
                unbakedGlyphs: instance.exports.pyroskip_unbaked_glyphs(),
                audioState: audio ? audio.state : 'none',
            }),
            // Voices sounding per handle, by path.
            playing: () => Object.fromEntries(sounds.map((s) =>
                [s.path, s.voices.filter((v) => v.source !== null).length])),
            inputLog: () => inputLog,
        };
        if (driven) {
            loading.hidden = true;
        }
        document.body.dataset.ready = '1';
        requestAnimationFrame(tick);
        for (const sound of sounds) {
            await loadSound(sound);
        }
    }

    start();
})();
