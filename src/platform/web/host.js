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

    // The input word's bits by name and the pad's dead zone (a fraction of
    // the stick's travel) are the module's, taken once it is loaded.
    let Bit = {};
    let deadZone = 1;
    // The input each bindable action gives the game; pause and mute are the
    // page's own and never reach it.
    const ActionInputs = { left: 'Left', right: 'Right', down: 'Down', up: 'Up', jump: 'Confirm',
        slow: 'Slow', auto: 'Auto' };
    // Pausing, going on and muting fade the sound over this long.
    const FadeMs = 6;
    // Keys whose default action (scrolling) the page must not take.
    const QuietKeys = new Set(['ArrowDown', 'ArrowLeft', 'ArrowRight', 'ArrowUp', 'Space']);

    const params = new URLSearchParams(location.search);
    const canvas = document.getElementById('screen');
    const context = canvas.getContext('2d', { alpha: false });
    // The picture shown: the module's own pixels, put on the canvas straight
    // from its memory, or one a test gave.
    const givenImage = context.createImageData(Width, Height);
    let image = givenImage;
    let moduleImage = null;

    // ---- Settings -------------------------------------------------------------
    let storage = null;
    try {
        storage = window.localStorage;
    } catch (error) {
        // A page without storage keeps its settings for this visit only.
    }
    const reducedMotion = matchMedia('(prefers-reduced-motion: reduce)');
    let chosen = PyroskipSettings.load(storage);
    let settings = PyroskipSettings.effective(chosen, reducedMotion.matches);
    // Key code -> action, from the settings.
    let keyActions = new Map();

    // ---- Input --------------------------------------------------------------
    const held = new Set();
    // Keys that went down since the last frame: a tap shorter than a frame
    // still counts once, as on the desktop.
    const tapped = new Set();
    // Keys pressed while the game stood still (paused, in the background):
    // they do nothing until they are let go.
    const swallowed = new Set();
    let touchBits = 0;
    let touchTapped = 0;
    // Pad inputs held since before the game went on, ignored until let go.
    let padSwallowed = 0;
    let padBitsWhenStopped = 0;
    let padButtonsBefore = [];

    function actionBit(action) {
        return Bit[ActionInputs[action]] || 0;
    }

    function keyBits(codes) {
        let bits = 0;
        for (const code of codes) {
            if (!swallowed.has(code)) {
                bits |= actionBit(keyActions.get(code));
            }
        }
        return bits;
    }

    function firstPad() {
        const pads = navigator.getGamepads ? navigator.getGamepads() : [];
        return Array.from(pads).find((p) => p && p.connected) || null;
    }

    function padBits(pad) {
        if (!pad) {
            return 0;
        }
        let bits = 0;
        const x = pad.axes[0] || 0;
        const y = pad.axes[1] || 0;
        if (Math.abs(y) > deadZone) {
            bits |= y > 0 ? Bit.Down : Bit.Up;
        }
        if (Math.abs(x) > deadZone) {
            bits |= x > 0 ? Bit.Right : Bit.Left;
        }
        for (const [action, buttons] of Object.entries(settings.pad)) {
            if (buttons.some((i) => pad.buttons[i]?.pressed)) {
                bits |= actionBit(action);
            }
        }
        return bits;
    }

    function pollBits(pad) {
        const padNow = padBits(pad);
        padSwallowed &= padNow;
        const bits = keyBits(held) | keyBits(tapped) | (padNow & ~padSwallowed) | touchBits | touchTapped;
        tapped.clear();
        touchTapped = 0;
        return bits;
    }

    // The pad's pause and mute buttons, as they go down.
    function padPageButtons(pad) {
        const pressed = pad ? pad.buttons.map((b) => b.pressed) : [];
        const down = (action) => settings.pad[action].some((i) => pressed[i] && !padButtonsBefore[i]);
        const page = { pause: down('pause'), mute: down('mute') };
        padButtonsBefore = pressed;
        return page;
    }

    window.addEventListener('keydown', (event) => {
        const action = keyActions.get(event.code);
        if (menuOpen()) {
            held.add(event.code);
            swallowed.add(event.code);
            if (!event.repeat && menu.handleKey(event, settings)) {
                event.preventDefault();
            }
            return;
        }
        if (action !== undefined || QuietKeys.has(event.code)) {
            event.preventDefault();
        }
        held.add(event.code);
        if (!running()) {
            swallowed.add(event.code);
        } else {
            tapped.add(event.code);
            if (!event.repeat) {
                pressMs = event.timeStamp;
                pressSoundMs = null;
            }
        }
        if (!event.repeat && action === 'pause' && instance) {
            togglePause();
        } else if (!event.repeat && action === 'mute') {
            toggleMute();
        } else if (!event.repeat && replays.watching() && event.code === 'KeyF') {
            fast = !fast;
        } else if (!event.repeat && replays.watching() && event.code === 'Escape') {
            replays.leave();
        }
        unlockAudio();
    });
    window.addEventListener('keyup', (event) => {
        held.delete(event.code);
        swallowed.delete(event.code);
    });
    // Keys let go while the page was in the background never send keyup.
    window.addEventListener('blur', () => {
        held.clear();
        swallowed.clear();
    });

    function setUpTouch() {
        const pad = document.getElementById('touch');
        if (!pad) {
            return;
        }
        const touchOnly = matchMedia('(hover: none) and (pointer: coarse)').matches ||
            params.has('touch');
        pad.hidden = !touchOnly;
        pad.querySelector('[data-page=pause]').addEventListener('pointerdown', (event) => {
            event.preventDefault();
            if (instance) {
                togglePause();
            }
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

    // Playing a replay, the frame takes its word from the replay instead, four
    // at a time when fast.
    let fast = false;
    function runFrame(bits) {
        if (replays.watching()) {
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
        paint();
        if (titleShownMs === null) {
            titleShownMs = performance.now();
            loading.hidden = true;
        }
    }

    // The loop runs while there is anything to run: paused, only a pad's
    // menu moves need looking at (keys come as events), and in the
    // background nothing at all. Whatever ends the standstill wakes it.
    let loopStarted = false;
    let ticking = false;
    function wakeLoop() {
        if (loopStarted && !ticking) {
            ticking = true;
            requestAnimationFrame(tick);
        }
    }
    window.addEventListener('gamepadconnected', wakeLoop);

    // Deadlines at anchor + k / 60 s; every deadline passed runs one frame.
    function tick(now) {
        ticking = false;
        const pad = firstPad();
        if (playerPaused) {
            if (pad) {
                menu.pollPad(pad, now);
                wakeLoop();
            }
            return;
        }
        if (inBackground && !driven) {
            anchor = null;
            return;
        }
        wakeLoop();
        const page = padPageButtons(pad);
        if (page.mute) {
            toggleMute();
        }
        if (page.pause && !driven && !inBackground) {
            togglePause();
            return;
        }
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
            runFrame(pollBits(pad));
            ++framesSinceAnchor;
            ran = true;
        }
        frameSoundTime = 0;
        if (ran) {
            show();
        }
    }

    // Paused or in the background, the game and its sound stand still, as on
    // the desktop; what was pressed meanwhile is swallowed.
    function standStill() {
        const standing = inBackground || playerPaused;
        if (standing) {
            padBitsWhenStopped = padBits(firstPad());
            tapped.clear();
            touchBits = 0;
            touchTapped = 0;
        } else {
            padSwallowed = padBits(firstPad()) & ~padBitsWhenStopped;
        }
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
            wakeLoop();
        }
    }
    document.addEventListener('visibilitychange', () => setInBackground(document.hidden));
    window.addEventListener('blur', () => setInBackground(true));
    window.addEventListener('focus', () => setInBackground(document.hidden));
    window.addEventListener('pointerdown', unlockAudio);

    // The pause shows the menu over the last picture, which stays as it was.
    function togglePause() {
        playerPaused = !playerPaused;
        if (playerPaused) {
            menu.open(firstPad());
        } else {
            menu.close();
            padButtonsBefore = firstPad()?.buttons.map((b) => b.pressed) ?? [];
        }
        anchor = null;
        pauseButton.setAttribute('aria-pressed', String(playerPaused));
        standStill();
        wakeLoop();
    }

    // While muted the music runs on silently and keeps its place.
    function toggleMute() {
        muted = !muted;
        if (audio) {
            fade(buses.mute, muted ? 0 : 1);
        }
        muteButton.setAttribute('aria-pressed', String(muted));
        muteButton.textContent = muted ? 'Sound on (M)' : 'Mute (M)';
    }

    function menuOpen() {
        return playerPaused;
    }

    // ---- Settings at work ----------------------------------------------------
    const pauseButton = document.getElementById('pause-button');
    const muteButton = document.getElementById('mute-button');
    const calmButton = document.getElementById('calm-button');

    function applySettings() {
        keyActions = new Map();
        for (const [action, codes] of Object.entries(settings.keys)) {
            for (const code of codes) {
                keyActions.set(code, action);
            }
        }
        if (audio) {
            fade(buses.music, settings.music_volume / 100);
            fade(buses.effects, settings.effects_volume / 100);
        }
        if (instance) {
            instance.exports.pyroskip_set_calm(settings.calm ? 1 : 0);
            instance.exports.pyroskip_set_language(settings.language === 'en' ? 1 : 0);
        }
        calmButton.setAttribute('aria-pressed', String(settings.calm));
        calmButton.textContent = settings.calm ? 'Calm mode: on' : 'Calm mode: off';
        menu.refresh();
    }

    // The player changed a setting: it is kept from now on. A key or button
    // taken for one action leaves any other it had.
    function changeSetting(name, value) {
        const [kind, action] = name.split('.');
        if (kind === 'key' || kind === 'pad') {
            const lists = kind === 'key' ? settings.keys : settings.pad;
            for (const [other, list] of Object.entries(lists)) {
                if (other !== action && list.some((v) => value.includes(v))) {
                    chosen[`${kind}.${other}`] = list.filter((v) => !value.includes(v));
                }
            }
        }
        chosen[name] = value;
        settings = PyroskipSettings.effective(chosen, reducedMotion.matches);
        if (storage) {
            PyroskipSettings.save(storage, chosen);
        }
        applySettings();
    }

    function defaultKeys() {
        for (const name of Object.keys(chosen)) {
            if (name.startsWith('key.') || name.startsWith('pad.')) {
                delete chosen[name];
            }
        }
        settings = PyroskipSettings.effective(chosen, reducedMotion.matches);
        if (storage) {
            PyroskipSettings.save(storage, chosen);
        }
        applySettings();
    }

    function toggleFullscreen() {
        if (document.fullscreenElement) {
            document.exitFullscreen?.();
        } else {
            stage.requestFullscreen?.().catch(() => {});
        }
    }

    const replays = PyroskipReplays.create(storage, {
        exports: () => instance.exports,
        memory: () => memory(),
        problem: (text) => tellProblem(text),
    });

    const menu = PyroskipMenu.create({
        settings: () => settings,
        change: changeSetting,
        resume: () => {
            if (playerPaused) {
                togglePause();
            }
        },
        fullscreen: toggleFullscreen,
        defaultKeys,
    });
    reducedMotion.addEventListener?.('change', () => {
        settings = PyroskipSettings.effective(chosen, reducedMotion.matches);
        applySettings();
    });
    pauseButton.addEventListener('click', () => {
        if (instance) {
            togglePause();
        }
    });
    muteButton.addEventListener('click', () => toggleMute());
    calmButton.addEventListener('click', () => changeSetting('calm', !settings.calm));
    document.addEventListener('fullscreenchange', () => fit());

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
        const ratio = deviceWidth / stage.clientWidth;
        const menuBox = document.getElementById('menu').style;
        menuBox.left = `${place.x / ratio}px`;
        menuBox.top = `${place.y / ratio}px`;
        menuBox.width = `${width / ratio}px`;
        menuBox.height = `${height / ratio}px`;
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
        const factsPointer = instance.exports.pyroskip_page_facts();
        const factsBytes = new Uint8Array(memory().buffer, factsPointer);
        const facts = JSON.parse(new TextDecoder().decode(factsBytes.subarray(0, factsBytes.indexOf(0))));
        Bit = facts.bits;
        deadZone = facts.padDeadZonePercent / 100;
    }

    // The title starts once the module and the music it asks for at once can
    // play; the other sounds come after, one at a time, in the order the game
    // loaded them.
    async function start() {
        fit();
        setUpTouch();
        applySettings();
        try {
            await loadModule();
        } catch (error) {
            failStart(error.message);
            return;
        }
        const seed = params.has('seed') ? Number(params.get('seed')) >>> 0
            : Math.floor(performance.timeOrigin + performance.now()) & 0x7FFFFFFF;
        if (replays.startWatching()) {
            replays.skipRunUp();
        } else {
            instance.exports.pyroskip_start(seed);
            instance.exports.pyroskip_record_start();
        }
        applySettings();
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
                givenImage.data.set(bytes);
                image = givenImage;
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
                picturesShown,
                readyMs,
                titleShownMs,
                inBackground,
                paused: playerPaused,
                muted,
                muteGain: buses ? buses.mute.gain.value : null,
                musicGain: buses ? buses.music.gain.value : null,
                settings,
                screen: instance.exports.pyroskip_screen(),
                soundsLoaded: sounds.length,
                soundsDecoded,
                soundsFailed,
                unbakedGlyphs: instance.exports.pyroskip_unbaked_glyphs(),
                audioState: audio ? audio.state : 'none',
                // What the browser says the sound takes from its start to
                // the speaker, and a key press to its sound with that.
                audioLatencyMs: audio ? 1000 * ((audio.baseLatency || 0) + (audio.outputLatency || 0)) : null,
                pressToSoundMs: pressMs !== null && pressSoundMs !== null
                    ? pressSoundMs - pressMs + 1000 * ((audio.baseLatency || 0) + (audio.outputLatency || 0))
                    : null,
            }),
            // Voices sounding per handle, by path.
            playing: () => Object.fromEntries(sounds.map((s) =>
                [s.path, s.voices.filter((v) => v.source !== null).length])),
            inputLog: () => inputLog,
            // The records kept, and where a replay being watched is.
            records: () => replays.records(),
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
