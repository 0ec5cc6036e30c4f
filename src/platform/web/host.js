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
    const SoundPaths = [
        'BGMandSE/se_sorabeat_explosion06.wav', 'BGMandSE/bgm_sorabeat_healing03.mp3',
        'BGMandSE/game_sorabeat_1_battle34.mp3', 'BGMandSE/game_sorabeat_2_boss07.mp3',
        'BGMandSE/se_sorabeat_battle07.mp3',
    ];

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
    // One entry per loaded handle: the file, its decoded buffer, its voices.
    const sounds = [];
    let soundsDecoded = 0;
    let soundsFailed = 0;
    let fetched = new Map();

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

    function decodeSound(sound) {
        audio.decodeAudioData(sound.bytes).then((buffer) => {
            sound.buffer = buffer;
            ++soundsDecoded;
            // Music asked for before the file was ready starts now, from the top.
            for (const voice of sound.voices) {
                if (voice.looping && !voice.source) {
                    startVoice(sound, voice);
                }
            }
        }, () => {
            ++soundsFailed;
            console.warn(`pyroskip: ${sound.path}: cannot decode; the game plays on without it`);
        });
    }

    const imports = {
        now_ms: () => performance.now(),
        sound_load(pathPointer, length) {
            const path = new TextDecoder().decode(new Uint8Array(memory().buffer, pathPointer, length));
            const bytes = fetched.get(path);
            if (!bytes || !audio) {
                console.warn(`pyroskip: ${path}: cannot load; the game plays on without it`);
                return -1;
            }
            const sound = { path, bytes, buffer: null, next: 0, voices: [] };
            for (let i = 0; i < VoicesPerSound; ++i) {
                sound.voices.push({ source: null, looping: false });
            }
            sounds.push(sound);
            decodeSound(sound);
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

    function show() {
        const pixels = new Uint8ClampedArray(memory().buffer, instance.exports.pyroskip_pixels(),
            Width * Height * 4);
        image.data.set(pixels);
        context.putImageData(image, 0, 0);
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

    // ---- Layout: 4:3, crisp, letterboxed; 1:1 at the top-left at 800 x 600 --
    function fit() {
        const scale = Math.min(innerWidth / Width, innerHeight / Height);
        canvas.style.width = `${Width * scale}px`;
        canvas.style.height = `${Height * scale}px`;
        canvas.style.left = `${Math.floor((innerWidth - Width * scale) / 2)}px`;
        canvas.style.top = `${Math.floor((innerHeight - Height * scale) / 2)}px`;
    }
    window.addEventListener('resize', fit);

    // ---- Start ---------------------------------------------------------------
    async function fetchBytes(path) {
        try {
            const response = await fetch(path);
            return response.ok ? await response.arrayBuffer() : null;
        } catch (error) {
            return null;
        }
    }

    async function start() {
        fit();
        setUpTouch();
        const [module, ...files] = await Promise.all([
            fetch('pyroskip.wasm').then((r) => r.arrayBuffer()).then((b) => WebAssembly.compile(b)),
            ...SoundPaths.map(fetchBytes),
        ]);
        fetched = new Map(SoundPaths.map((path, i) => [path, files[i]]));
        instance = await WebAssembly.instantiate(module, {
            wasi_snapshot_preview1: wasi,
            pyroskip: imports,
        });
        instance.exports._initialize();
        const seed = params.has('seed') ? Number(params.get('seed')) >>> 0
            : Math.floor(performance.timeOrigin + performance.now()) & 0x7FFFFFFF;
        instance.exports.pyroskip_start(seed);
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
        document.body.dataset.ready = '1';
        requestAnimationFrame(tick);
    }

    start();
})();
