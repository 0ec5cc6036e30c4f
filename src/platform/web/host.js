// The page's side of the browser build: loads pyroskip.wasm, runs one game
// frame per 1/60 s from requestAnimationFrame, hands the module the keys,
// the first game pad, clicks and the touch buttons, plays the sounds through
// Web Audio, shows the game's picture on the canvas and the front end's
// overlay (the pause menu, the records, notices and marks) over it, and does
// what the front end asks: fullscreen, volumes, storage, downloads. The
// module's front end knows the settings, the menu and the records; the page
// only carries their texts to and from localStorage.
'use strict';

(() => {
    const Width = 800;
    const Height = 600;
    const FrameMs = 1000 / 60;
    // A callback this many frames behind the schedule (the tab was busy, the
    // machine stalled) starts a new schedule instead of running them all.
    const StallFrames = 4;

    // The input word's bits by name are the module's, taken once it is
    // loaded: the touch buttons name the inputs they give.
    let Bit = {};
    // Pausing, going on and muting fade the sound over this long.
    const FadeMs = 6;

    const params = new URLSearchParams(location.search);
    const canvas = document.getElementById('screen');
    // Desynchronized: each picture goes out without waiting on the page's
    // compositing, which costs Chromium's main thread less a frame.
    const context = canvas.getContext('2d', { alpha: false, desynchronized: true });
    // The picture shown: the module's own pixels, put on the canvas straight
    // from its memory, or one a test gave.
    const givenImage = context.createImageData(Width, Height);
    let image = givenImage;
    let moduleImage = null;

    // ---- Storage ---------------------------------------------------------------
    let storage = null;
    try {
        storage = window.localStorage;
    } catch (error) {
        // A page without storage keeps its settings and records for this visit only.
    }
    const SettingsKey = 'pyroskip.settings';
    const reducedMotion = matchMedia('(prefers-reduced-motion: reduce)');

    function storedText(key) {
        try {
            return storage?.getItem(key) ?? null;
        } catch (error) {
            console.warn(`pyroskip: localStorage ${key} cannot be read (${error.message})`);
            return null;
        }
    }

    // False, after a line on the page and in the picture, when the browser
    // keeps nothing (private mode, storage full).
    function store(key, text, what) {
        if (!storage) {
            return false;
        }
        try {
            storage.setItem(key, text);
            return true;
        } catch (error) {
            tellProblem(`${what} could not be kept in this browser's storage (localStorage ${key}: ${error.message}).`, true);
            return false;
        }
    }

    // Text into the module's buffer; `hasText` 0 for none.
    function passText(text) {
        const bytes = new TextEncoder().encode(text ?? '');
        const pointer = instance.exports.pyroskip_front_buffer(bytes.length);
        new Uint8Array(memory().buffer, pointer, bytes.length).set(bytes);
        return text === null || text === undefined ? 0 : 1;
    }

    function readText(pointer) {
        const bytes = new Uint8Array(memory().buffer, pointer);
        return new TextDecoder().decode(bytes.subarray(0, bytes.indexOf(0)));
    }

    function storeSettings() {
        const now = storedText(SettingsKey);
        const text = readText(instance.exports.pyroskip_front_settings_to_store(passText(now)));
        store(SettingsKey, text, 'Your settings');
    }

    // ---- Input --------------------------------------------------------------
    let touchBits = 0;
    let touchTapped = 0;
    const touchOnly = matchMedia('(hover: none) and (pointer: coarse)').matches ||
        params.has('touch');
    // ▲ and A set up the next game: they show on the title only.
    let touchOnTitle = null;
    function showTouchScreen() {
        const onTitle = instance.exports.pyroskip_screen() === 0;
        if (onTitle !== touchOnTitle) {
            touchOnTitle = onTitle;
            document.getElementById('touch')?.classList.toggle('playing', !onTitle);
        }
    }

    // The browser shows a page no pad before it says one connected, so until
    // then the pads are not asked for on every frame.
    let padConnected = false;
    function firstPad() {
        if (!padConnected || !navigator.getGamepads) {
            return null;
        }
        for (const pad of navigator.getGamepads()) {
            if (pad && pad.connected) {
                return pad;
            }
        }
        return null;
    }

    // The pad as the module takes it: a bit per standard-mapping button, the
    // left stick in whole steps.
    function pollPad(now, pad) {
        let buttons = 0;
        pad?.buttons.forEach((button, i) => {
            if (button.pressed && i < 32) {
                buttons |= 1 << i;
            }
        });
        const axis = (i) => Math.max(-32768, Math.min(32767, Math.round((pad?.axes[i] || 0) * 32767)));
        instance.exports.pyroskip_front_poll(now, buttons >>> 0, axis(0), axis(1));
        polledAt = { now, ms: performance.now() };
    }

    function key(event, down) {
        if (!instance) {
            return 0;
        }
        if (down && !event.repeat) {
            pressMs = event.timeStamp;
            pressSoundMs = null;
        }
        frontClock();
        passText(event.code);
        const used = instance.exports.pyroskip_front_key(down ? 1 : 0, event.repeat ? 1 : 0,
            event.altKey ? 1 : 0);
        if (down) {
            afterEvents();
        }
        return used;
    }

    window.addEventListener('keydown', (event) => {
        const used = key(event, true);
        if (used !== 0) {
            event.preventDefault();
        } else if (!event.repeat && replays.watching() && event.code === 'Escape') {
            replays.leave();
        }
        unlockAudio();
    });
    window.addEventListener('keyup', (event) => key(event, false));
    // Keys let go while the page was in the background never send keyup.
    window.addEventListener('blur', () => instance?.exports.pyroskip_front_keys_lost());

    function togglePause() {
        if (instance) {
            frontClock();
            instance.exports.pyroskip_front_toggle_pause();
            afterEvents();
        }
    }

    function setUpTouch() {
        const pad = document.getElementById('touch');
        if (!pad) {
            return;
        }
        pad.hidden = !touchOnly;
        pad.querySelector('[data-page=pause]').addEventListener('pointerdown', (event) => {
            event.preventDefault();
            togglePause();
        });
        for (const button of pad.querySelectorAll('button[data-input]')) {
            // Nothing until the module has told the bits.
            const bits = () => Bit[button.dataset.input] || 0;
            const press = (event) => {
                event.preventDefault();
                if (!running()) {
                    return;
                }
                button.setPointerCapture?.(event.pointerId);
                touchBits |= bits();
                touchTapped |= bits();
                unlockAudio();
            };
            const release = (event) => {
                event.preventDefault();
                touchBits &= ~bits();
            };
            button.addEventListener('pointerdown', press);
            button.addEventListener('pointerup', release);
            button.addEventListener('pointercancel', release);
            button.addEventListener('contextmenu', (event) => event.preventDefault());
        }
    }

    // ---- Sound --------------------------------------------------------------
    const AudioContextClass = window.AudioContext || window.webkitAudioContext;
    // The smallest buffer the browser plays without a gap.
    const audio = AudioContextClass ? new AudioContextClass({ latencyHint: 'interactive' }) : null;
    // The context's time when the frame being run was due, for its sounds.
    let frameSoundTime = 0;
    // For the bench: the last key press, and when the first sound after it
    // was to start (performance.now's clock).
    let pressMs = null;
    let pressSoundMs = null;
    // One entry per loaded handle: the file, its decoded buffer (null until it
    // has arrived), its voices. Files are fetched after start-up has named
    // them all, the music asked for at once first.
    const sounds = [];
    let soundsDecoded = 0;
    let soundsFailed = 0;
    // Looping sounds are the music. Each kind has its volume, then the mute
    // and the pause fade everything.
    const buses = audio ? {
        music: audio.createGain(), effects: audio.createGain(),
        mute: audio.createGain(), pause: audio.createGain(),
    } : null;
    if (buses) {
        buses.music.connect(buses.mute);
        buses.effects.connect(buses.mute);
        buses.mute.connect(buses.pause);
        buses.pause.connect(audio.destination);
    }

    function fade(gain, target) {
        const now = audio.currentTime;
        gain.gain.cancelScheduledValues(now);
        gain.gain.setValueAtTime(gain.gain.value, now);
        gain.gain.linearRampToValueAtTime(target, now + FadeMs / 1000);
    }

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

    // The context's clock at a moment of performance.now's: the output's
    // own timestamp where the browser gives one.
    function contextTimeAt(ms) {
        const stamp = audio.getOutputTimestamp ? audio.getOutputTimestamp() : null;
        if (stamp && stamp.performanceTime > 0) {
            return stamp.contextTime + (ms - stamp.performanceTime) / 1000;
        }
        return audio.currentTime + (ms - performance.now()) / 1000;
    }

    function reportedLatencyMs() {
        return 1000 * ((audio.baseLatency || 0) + (audio.outputLatency || 0));
    }

    // A sound starts at the time of the frame that asked for it, or at once
    // where that has passed (a frame's sounds are asked for after its time).
    function startVoice(sound, voice, when = 0) {
        const source = audio.createBufferSource();
        source.buffer = sound.buffer;
        source.loop = voice.looping;
        source.connect(voice.looping ? buses.music : buses.effects);
        source.onended = () => {
            if (voice.source === source) {
                voice.source = null;
            }
        };
        const at = Math.max(when, audio.currentTime);
        source.start(at);
        voice.source = source;
        if (pressMs !== null && pressSoundMs === null) {
            pressSoundMs = performance.now() + (at - audio.currentTime) * 1000;
        }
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
                const early = titleSounds.get(sound.path);
                titleSounds.delete(sound.path);
                sound.buffer = await (early ?? decode(fetchWithProgress(sound.path, onProgress)));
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

    async function decode(bytes) {
        return audio.decodeAudioData(await bytes).catch(() => {
            throw new Error('cannot be decoded');
        });
    }

    const imports = {
        now_ms: () => performance.now(),
        sound_load(pathPointer, length, voices) {
            const path = new TextDecoder().decode(new Uint8Array(memory().buffer, pathPointer, length));
            if (!audio) {
                console.warn(`pyroskip: ${path}: this browser has no Web Audio; the game plays on without it`);
                return -1;
            }
            const sound = { path, buffer: null, loading: null, next: 0, voices: [] };
            for (let i = 0; i < voices; ++i) {
                sound.voices.push({ source: null, looping: false });
            }
            sounds.push(sound);
            return sounds.length - 1;
        },
        // The next voice in strict rotation, cut if it still sounds.
        sound_play(handle, loop) {
            const sound = sounds[handle];
            const voice = sound.voices[sound.next];
            sound.next = (sound.next + 1) % sound.voices.length;
            stopVoice(voice);
            voice.looping = loop !== 0;
            if (sound.buffer) {
                startVoice(sound, voice, frameSoundTime);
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
    let inBackground = document.hidden;
    // The front end's menu or records are open: the game stands still.
    let playerPaused = false;
    let muted = false;
    let anchor = null;
    let framesSinceAnchor = 0;
    let framesRun = 0;
    // The test hook runs frames itself; the schedule then stays off.
    let driven = false;

    function running() {
        return !inBackground && !playerPaused && !driven;
    }

    // With ?record the page keeps every frame's input word, so that a test
    // can replay the same game in the headless runner.
    const inputLog = params.has('record') ? [] : null;

    // The input word of the next frame: the module's from keys and pad, and
    // the touch buttons'.
    function inputWord() {
        const bits = instance.exports.pyroskip_input_word() | touchBits | touchTapped;
        touchTapped = 0;
        return bits >>> 0;
    }

    // Playing a replay, the frame takes its word from the replay instead, four
    // at a time when the front end says fast.
    function runFrame(bits) {
        if (replays.watching()) {
            const fast = instance.exports.pyroskip_front_fast();
            for (let i = 0; i < (fast ? 4 : 1) && replays.watchFrame(); ++i) {
                ++framesRun;
            }
            return;
        }
        instance.exports.pyroskip_frame(bits);
        ++framesRun;
        inputLog?.push(bits);
        replays.recordFrame();
    }

    // Takes the module's last picture and shows it; a picture equal to the
    // one shown is neither uploaded nor drawn again.
    let picturesShown = 0;
    function show() {
        if (!instance.exports.pyroskip_take_picture() && titleShownMs !== null) {
            return;
        }
        ++picturesShown;
        // Made again only when the memory grows, which moves it.
        if (moduleImage === null || moduleImage.data.buffer !== memory().buffer) {
            moduleImage = new ImageData(new Uint8ClampedArray(memory().buffer,
                instance.exports.pyroskip_pixels(), Width * Height * 4), Width, Height);
        }
        image = moduleImage;
        paint(context, image, gameScaler);
        if (titleShownMs === null) {
            titleShownMs = performance.now();
            loading.hidden = true;
        }
    }

    // The front end's overlay, on a canvas of its own over the picture: the
    // game's picture is never drawn into.
    let overlaysShown = 0;
    function showOverlay() {
        if (!instance.exports.pyroskip_take_overlay()) {
            return;
        }
        ++overlaysShown;
        overlayShown = instance.exports.pyroskip_overlay_shown() !== 0;
        overlayCanvas.hidden = !overlayShown;
        if (overlayShown) {
            overlayImage.data.set(new Uint8ClampedArray(memory().buffer,
                instance.exports.pyroskip_overlay_pixels(), Width * Height * 4));
            paintOverlay();
        }
    }

    // What the front end asked for since the events were last handed in.
    function afterEvents() {
        const asked = instance.exports.pyroskip_front_requests();
        if (asked & 1) {
            // Nothing to quit in a page: the menu closes.
            if (instance.exports.pyroskip_front_standing_still()) {
                instance.exports.pyroskip_front_toggle_pause();
                instance.exports.pyroskip_front_requests();
            }
        }
        if (asked & 2) {
            setFullscreen(instance.exports.pyroskip_front_fullscreen() !== 0);
        }
        if (asked & 4) {
            hearVolumes();
        }
        if (asked & 8) {
            muted = instance.exports.pyroskip_front_muted() !== 0;
            if (audio) {
                fade(buses.mute, muted ? 0 : 1);
            }
            muteButton.setAttribute('aria-pressed', String(muted));
            muteButton.textContent = muted ? 'Sound on (M)' : 'Mute (M)';
        }
        if (asked & 16) {
            replays.save();
        }
        if (asked & 32) {
            storeSettings();
        }
        if (asked & 128) {
            startDaily();
        }
        if (asked & 256) {
            sendToBoard();
        }
        const paused = instance.exports.pyroskip_front_standing_still() !== 0;
        if (paused !== playerPaused) {
            playerPaused = paused;
            anchor = null;
            touchBits = 0;
            touchTapped = 0;
            pauseButton.setAttribute('aria-pressed', String(playerPaused));
            standStill();
        }
        // Touched only on a change: a write to the page every frame costs a
        // style pass every frame.
        const calm = instance.exports.pyroskip_front_calm() !== 0;
        if (calm !== calmShown) {
            calmShown = calm;
            calmButton.setAttribute('aria-pressed', String(calm));
            calmButton.textContent = calm ? 'Calm mode: on' : 'Calm mode: off';
        }
        showOverlay();
        if (!ticking) {
            if (loopIdle(firstPad())) {
                wakeAtNextChange();
            } else {
                wakeLoop();
            }
        }
    }

    // The loop runs while there is anything to run. Paused, only a pad's
    // menu moves need looking at (keys, clicks and the page's buttons come
    // as events, each followed by the overlay), and in the background
    // nothing at all; whatever ends the standstill wakes it.
    let loopStarted = false;
    let ticking = false;
    // The last poll: its time on the loop's clock, and performance.now's then.
    let polledAt = null;
    let changeTimer = null;

    function loopIdle(pad) {
        return (inBackground && !driven) || (playerPaused && !pad);
    }

    function wakeLoop() {
        if (loopStarted && !ticking) {
            ticking = true;
            requestAnimationFrame(tick);
        }
    }
    window.addEventListener('gamepadconnected', () => {
        padConnected = true;
        wakeLoop();
    });

    // The front end's clock while the loop stands, carried on from the last poll.
    function frontClock() {
        if (ticking || !instance) {
            return -1;
        }
        const now = polledAt ? polledAt.now + performance.now() - polledAt.ms : performance.now();
        return instance.exports.pyroskip_front_clock(now);
    }

    // A notice or mark shown while the loop stands goes at its time.
    function wakeAtNextChange() {
        clearTimeout(changeTimer);
        changeTimer = null;
        const wait = frontClock();
        if (wait >= 0) {
            changeTimer = setTimeout(() => {
                changeTimer = null;
                frontClock();
                afterEvents();
            }, wait + 1);
        }
    }

    // The daily challenge of today's UTC date (?today=YYYY-MM-DD for the
    // tests): the module starts its game again on the date's seeds.
    function startDaily() {
        passText(params.get('today') ?? new Date().toISOString().slice(0, 10));
        const problem = readText(instance.exports.pyroskip_daily_start());
        if (problem) {
            tellProblem(`the daily challenge: ${problem}`, true);
        }
        inputLog?.splice(0);
        anchor = null;
        show();
    }

    // The last game to the player's board, where the module says; the module
    // words the answer in its notice.
    async function sendToBoard() {
        const url = readText(instance.exports.pyroskip_board_url());
        showOverlay();
        if (!url) {
            return;
        }
        const body = readText(instance.exports.pyroskip_kept_replay());
        let status = 0;
        let text;
        try {
            const response = await fetch(url, { method: 'POST', body,
                headers: { 'Content-Type': 'text/plain' } });
            status = response.status;
            text = await response.text();
        } catch (error) {
            text = `${url}: no answer (${error.message})`;
        }
        passText(text);
        instance.exports.pyroskip_board_answer(status);
        showOverlay();
    }

    // Deadlines at anchor + k / 60 s; every deadline passed runs one frame.
    function tick(now) {
        ticking = false;
        const pad = firstPad();
        pollPad(now, pad);
        afterEvents();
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
            frameSoundTime = audio ? contextTimeAt(anchor + framesSinceAnchor * FrameMs) : 0;
            runFrame(inputWord());
            ++framesSinceAnchor;
            ran = true;
        }
        frameSoundTime = 0;
        if (ran) {
            showTouchScreen();
            show();
        }
    }

    // Paused or in the background, the game and its sound stand still, as on
    // the desktop.
    function standStill() {
        const standing = inBackground || playerPaused;
        if (!audio) {
            return;
        }
        if (standing) {
            fade(buses.pause, 0);
            setTimeout(() => {
                if (inBackground || playerPaused) {
                    // Play may go on before the suspension has taken effect:
                    // the sound is then resumed again, never left silent.
                    audio.suspend().then(() => {
                        if (!inBackground && !playerPaused) {
                            resumeSound();
                        }
                    });
                }
            }, FadeMs * 3);
        } else if (audio.state === 'suspended' || buses.pause.gain.value < 1) {
            resumeSound();
        }
    }

    // The fade in waits for the resumption, and is left out if the game
    // stood still again meanwhile.
    function resumeSound() {
        audio.resume().then(() => {
            if (!inBackground && !playerPaused) {
                fade(buses.pause, 1);
            }
        });
    }

    function setInBackground(value) {
        if (value !== inBackground) {
            inBackground = value;
            standStill();
            if (!inBackground) {
                wakeLoop();
            }
        }
    }
    document.addEventListener('visibilitychange', () => setInBackground(document.hidden));
    window.addEventListener('blur', () => setInBackground(true));
    window.addEventListener('focus', () => setInBackground(document.hidden));
    window.addEventListener('pointerdown', unlockAudio);

    // ---- What the front end asks for ------------------------------------------
    const pauseButton = document.getElementById('pause-button');
    const muteButton = document.getElementById('mute-button');
    const calmButton = document.getElementById('calm-button');
    let calmShown = null;

    function hearVolumes() {
        if (audio && instance) {
            fade(buses.music, instance.exports.pyroskip_front_volume(0) / 100);
            fade(buses.effects, instance.exports.pyroskip_front_volume(1) / 100);
        }
    }

    function setFullscreen(on) {
        if (!on && document.fullscreenElement) {
            document.exitFullscreen?.();
        } else if (on && !document.fullscreenElement) {
            stage.requestFullscreen?.().catch(() => {
                instance.exports.pyroskip_front_report_fullscreen(0);
            });
        }
    }

    const replays = PyroskipReplays.create(storage, {
        exports: () => instance.exports,
        passText,
        readText,
        storedText,
        store,
        problem: tellProblem,
    });

    reducedMotion.addEventListener?.('change', () => {
        if (instance) {
            instance.exports.pyroskip_front_reduced_motion(reducedMotion.matches ? 1 : 0);
            afterEvents();
        }
    });
    // Another tab changed the settings or the records: this one follows.
    window.addEventListener('storage', (event) => {
        if (!instance || event.storageArea !== storage) {
            return;
        }
        if (event.key === SettingsKey) {
            frontClock();
            instance.exports.pyroskip_front_settings_stored(passText(event.newValue));
            afterEvents();
        } else {
            replays.storageChanged(event.key);
            afterEvents();
        }
    });
    pauseButton.addEventListener('click', () => togglePause());
    muteButton.addEventListener('click', () => {
        if (instance) {
            frontClock();
            instance.exports.pyroskip_front_toggle_mute();
            afterEvents();
        }
    });
    calmButton.addEventListener('click', () => {
        if (instance) {
            frontClock();
            instance.exports.pyroskip_front_toggle_calm();
            afterEvents();
        }
    });
    document.addEventListener('fullscreenchange', () => {
        instance?.exports.pyroskip_front_report_fullscreen(document.fullscreenElement ? 1 : 0);
        fit();
    });

    // ---- Layout and scaling -------------------------------------------------
    // The picture keeps 4:3, as large as fits, centred on black; 1:1 at the
    // top left in an 800 x 600 window. The words go beside it when the window
    // has this much room to spare at the side, else below it.
    // The picture gives up to this share of its width to make that room.
    const SideWordsWidth = 280;
    const SideWordsShrink = 0.85;
    // Held sideways, the touch buttons stand in the black at the picture's
    // sides when each side has this much (their full size needs SideButtonsWidth).
    const SideButtonsLeast = 110;
    const SideButtonsWidth = 176;
    const layout = document.getElementById('layout');
    const stage = document.getElementById('stage');
    // Each picture is scaled through two canvases of its own: the game's
    // opaque one, the overlay's with its alpha.
    function scaler(opaque) {
        const options = { alpha: !opaque };
        const source = document.createElement('canvas');
        source.width = Width;
        source.height = Height;
        const enlarged = document.createElement('canvas');
        return { opaque, source, sourceContext: source.getContext('2d', options), enlarged,
            enlargedContext: enlarged.getContext('2d', options) };
    }
    const gameScaler = scaler(true);
    const overlayCanvas = document.getElementById('overlay');
    const overlayContext = overlayCanvas.getContext('2d');
    const overlayImage = overlayContext.createImageData(Width, Height);
    const overlayScaler = scaler(false);
    let overlayShown = false;
    // Where the picture lies on the canvas, in device pixels.
    let place = { x: 0, y: 0, width: Width, height: Height, scale: 1 };

    function fitStage() {
        const fullWidth = Math.floor(innerHeight * Width / Height);
        const bar = (innerWidth - fullWidth) / 2;
        const touchSide = touchOnly && bar >= SideButtonsLeast;
        const sideWidth = Math.min(fullWidth, innerWidth - SideWordsWidth);
        const side = !touchSide && sideWidth >= fullWidth * SideWordsShrink;
        layout.classList.toggle('side', side);
        stage.style.width = `${side ? sideWidth : innerWidth}px`;
        stage.style.height = `${innerHeight}px`;
        document.getElementById('touch')?.style.setProperty('--u',
            String(touchSide ? Math.min(1, bar / SideButtonsWidth) : 1));
    }

    // The canvases cover the stage pixel for pixel in device pixels, so that
    // the browser shows them without scaling them again.
    function sizeCanvas(deviceWidth, deviceHeight) {
        for (const c of [canvas, overlayCanvas]) {
            if (c.width !== deviceWidth || c.height !== deviceHeight) {
                c.width = deviceWidth;
                c.height = deviceHeight;
            }
            c.style.width = `${stage.clientWidth}px`;
            c.style.height = `${stage.clientHeight}px`;
        }
        const scale = Math.min(deviceWidth / Width, deviceHeight / Height);
        const width = Math.round(Width * scale);
        const height = Math.round(Height * scale);
        place = { x: Math.floor((deviceWidth - width) / 2), y: Math.floor((deviceHeight - height) / 2),
            width, height, scale };
        if (titleShownMs !== null) {
            paint(context, image, gameScaler);
        }
        if (overlayShown) {
            paintOverlay();
        }
    }

    // Shown smaller than 800 x 600, the overlay is the module's, averaged
    // down to the shown size: scaling it here would drop its letters' strokes.
    function paintOverlay() {
        overlayContext.clearRect(0, 0, overlayCanvas.width, overlayCanvas.height);
        const { x, y, width, height } = place;
        if (width < Width && height < Height && width > 0 && height > 0) {
            const shrunk = instance.exports.pyroskip_overlay_shrunk(width, height);
            const bytes = new Uint8ClampedArray(memory().buffer, shrunk, width * height * 4);
            overlayContext.putImageData(new ImageData(bytes.slice(), width, height), x, y);
            return;
        }
        paint(overlayContext, overlayImage, overlayScaler);
    }

    // Whole multiples are crisp squares. Between them the picture is
    // enlarged by nearest-neighbour to the whole multiple above and smoothed
    // down from there: every game pixel then keeps the same width, with at
    // most one blended column at its edge, where plain nearest-neighbour
    // would make some a device pixel wider than others and plain smoothing
    // would blur every edge.
    function paint(target, picture, { opaque, source, sourceContext, enlarged, enlargedContext }) {
        const { x, y, width, height } = place;
        if (width === Width && height === Height) {
            target.putImageData(picture, x, y);
            return;
        }
        sourceContext.putImageData(picture, 0, 0);
        const multiple = Math.max(1, Math.ceil(width / Width - 1e-9));
        if (opaque) {
            target.fillStyle = '#000';
            target.fillRect(0, 0, target.canvas.width, target.canvas.height);
        }
        if (width === Width * multiple) {
            target.imageSmoothingEnabled = false;
            target.drawImage(source, x, y, width, height);
            return;
        }
        if (enlarged.width !== Width * multiple) {
            enlarged.width = Width * multiple;
            enlarged.height = Height * multiple;
        }
        enlargedContext.clearRect(0, 0, enlarged.width, enlarged.height);
        enlargedContext.imageSmoothingEnabled = false;
        enlargedContext.drawImage(source, 0, 0, enlarged.width, enlarged.height);
        target.imageSmoothingEnabled = true;
        target.imageSmoothingQuality = width * 2 >= enlarged.width ? 'low' : 'medium';
        target.drawImage(enlarged, x, y, width, height);
    }

    // A click or touch on the picture reaches the front end in the picture's
    // own pixels.
    stage.addEventListener('pointerdown', (event) => {
        if (!instance || event.target.closest('#touch button')) {
            return;
        }
        const box = canvas.getBoundingClientRect();
        const deviceX = (event.clientX - box.left) * canvas.width / box.width;
        const deviceY = (event.clientY - box.top) * canvas.height / box.height;
        const x = Math.floor((deviceX - place.x) / place.scale);
        const y = Math.floor((deviceY - place.y) / place.scale);
        if (x >= 0 && x < Width && y >= 0 && y < Height) {
            frontClock();
            instance.exports.pyroskip_front_pointer(x, y);
            afterEvents();
        }
    });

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
    // `inPicture`: the front end shows it at the foot of the picture as well.
    function tellProblem(text, inPicture) {
        console.warn(`pyroskip: ${text}`);
        if (inPicture && instance) {
            passText(text);
            instance.exports.pyroskip_front_notice();
            showOverlay();
        }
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

    // The response to `path`, from a fetch begun earlier or now.
    async function responseTo(path, begun = fetch(path)) {
        let response;
        try {
            response = await begun;
        } catch (error) {
            throw new Error('could not be fetched (no connection to the server)');
        }
        if (!response.ok) {
            const status = `${response.status} ${response.statusText}`.trim();
            throw new Error(`could not be fetched (HTTP ${status})`);
        }
        return response;
    }

    // The same response, its body counted into onProgress as it arrives.
    function counted(response, onProgress) {
        const total = Number(response.headers.get('Content-Length')) || 0;
        let done = 0;
        onProgress(0, total);
        const body = response.body.pipeThrough(new TransformStream({
            transform(chunk, controller) {
                done += chunk.length;
                onProgress(done, total);
                controller.enqueue(chunk);
            },
        }));
        return new Response(body, { headers: response.headers });
    }

    async function fetchWithProgress(path, onProgress, begun) {
        onProgress?.(0, 0);
        const response = await responseTo(path, begun);
        if (!onProgress || !response.body) {
            return response.arrayBuffer();
        }
        return counted(response, onProgress).arrayBuffer();
    }

    // What the title waits for is fetched from the start: the music the
    // game's start-up plays (preloaded by the page, which the build wrote it
    // into), each decoded as soon as it is in, and the module once the music
    // is in, so that the music's decoding runs while the module arrives and
    // compiles. One bar shows them all.
    const titleParts = [];
    const showTitleProgress = showProgress('Loading the game');
    function titleProgress() {
        const part = { done: 0, total: 0 };
        titleParts.push(part);
        return (done, total) => {
            part.done = done;
            part.total = total;
            const sum = (key) => titleParts.reduce((n, p) => n + p[key], 0);
            showTitleProgress(sum('done'), titleParts.every((p) => p.total > 0) ? sum('total') : 0);
        };
    }
    // Begun now, and caught here so that a failure waits for its reader.
    function begin(path) {
        const begun = fetch(path);
        begun.catch(() => {});
        return begun;
    }
    const titleSounds = new Map();
    const titleSoundsIn = [];
    if (audio) {
        for (const link of document.querySelectorAll('link[data-title-sound]')) {
            const path = link.getAttribute('href');
            const bytes = fetchWithProgress(path, titleProgress(), begin(path));
            titleSoundsIn.push(bytes.catch(() => {}));
            const decoded = decode(bytes);
            decoded.catch(() => {});
            titleSounds.set(path, decoded);
        }
    }
    const moduleProgress = titleProgress();
    const moduleFetch = Promise.all(titleSoundsIn).then(() => fetch('pyroskip.wasm'));
    moduleFetch.catch(() => {});

    // ---- Start ---------------------------------------------------------------
    async function loadModule() {
        if (!window.WebAssembly) {
            throw new Error('this browser runs no WebAssembly');
        }
        let response;
        try {
            moduleProgress(0, 0);
            response = counted(await responseTo('pyroskip.wasm', moduleFetch), moduleProgress);
        } catch (error) {
            throw new Error(`pyroskip.wasm ${error.message}`);
        }
        let module;
        try {
            // Compiled while it arrives.
            module = await (WebAssembly.compileStreaming ? WebAssembly.compileStreaming(response)
                : WebAssembly.compile(await response.arrayBuffer()));
            instance = await WebAssembly.instantiate(module, {
                wasi_snapshot_preview1: wasi,
                pyroskip: imports,
            });
        } catch (error) {
            throw new Error(`pyroskip.wasm is not this page's game module (${error.message})`);
        }
        instance.exports._initialize();
        const factsPointer = instance.exports.pyroskip_page_facts();
        const factsBytes = new Uint8Array(memory().buffer, factsPointer);
        const facts = JSON.parse(new TextDecoder().decode(factsBytes.subarray(0, factsBytes.indexOf(0))));
        Bit = facts.bits;
    }

    // The front end takes the stored settings and records; their texts are
    // the module's to read.
    function startFront() {
        const bad = readText(instance.exports.pyroskip_front_start(passText(storedText(SettingsKey)),
            reducedMotion.matches ? 1 : 0));
        if (bad) {
            console.warn(`pyroskip: localStorage ${SettingsKey}: ${bad} cannot be read; ` +
                'the defaults apply there');
        }
        replays.loadRecords();
        if (replays.watching()) {
            instance.exports.pyroskip_front_watching();
        } else if (storage && storedText(SettingsKey) === null && !params.has('test') &&
                   !params.has('seed')) {
            passText(navigator.languages?.[0] ?? navigator.language ?? '');
            instance.exports.pyroskip_front_first_start();
        }
        hearVolumes();
        afterEvents();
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
        if (replays.startWatching()) {
            await replays.skipRunUp();
        } else {
            instance.exports.pyroskip_start(seed);
            instance.exports.pyroskip_record_start();
        }
        startFront();
        for (const sound of sounds.filter((s) => s.voices.some((v) => v.looping))) {
            await loadSound(sound, titleSounds.has(sound.path) ? null : titleProgress());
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
                givenImage.data.set(bytes);
                image = givenImage;
                paint(context, image, gameScaler);
            },
            // For the bench: milliseconds of each frame's logic and drawing
            // (the kept calls drawn and the picture made ready for the canvas).
            timeFrames(words) {
                driven = true;
                return words.map((word) => {
                    const start = performance.now();
                    runFrame(word >>> 0);
                    instance.exports.pyroskip_take_picture();
                    return performance.now() - start;
                });
            },
            state: () => ({
                framesRun,
                picturesShown,
                readyMs,
                titleShownMs,
                inBackground,
                paused: playerPaused,
                muted,
                muteGain: buses ? buses.mute.gain.value : null,
                musicGain: buses ? buses.music.gain.value : null,
                settings: readText(instance.exports.pyroskip_front_settings_text()),
                overlayShown,
                overlaysShown,
                screen: instance.exports.pyroskip_screen(),
                soundsLoaded: sounds.length,
                soundsDecoded,
                soundsFailed,
                unbakedGlyphs: instance.exports.pyroskip_unbaked_glyphs(),
                audioState: audio ? audio.state : 'none',
                // What the browser says the sound takes from its start to
                // the speaker, and a key press to its sound with that.
                audioLatencyMs: audio ? reportedLatencyMs() : null,
                pressToSoundMs: pressMs !== null && pressSoundMs !== null
                    ? pressSoundMs - pressMs + reportedLatencyMs() : null,
                looping: ticking,
            }),
            // Voices sounding per handle, by path.
            playing: () => Object.fromEntries(sounds.map((s) =>
                [s.path, s.voices.filter((v) => v.source !== null).length])),
            inputLog: () => inputLog,
            // The front end's overlay as last taken: 800 x 600 RGBA bytes.
            overlayPixels: () => Array.from(new Uint8Array(memory().buffer,
                instance.exports.pyroskip_overlay_pixels(), Width * Height * 4)),
            // Where a replay being watched is.
            watchState: () => replays.watchState(),
        };
        if (driven) {
            loading.hidden = true;
        }
        document.body.dataset.ready = '1';
        loopStarted = true;
        wakeLoop();
        for (const sound of sounds) {
            await loadSound(sound);
        }
    }

    start();
})();
