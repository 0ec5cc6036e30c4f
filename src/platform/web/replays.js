// The page's part in replays and records: storage, downloads, the file
// picker and the words beside the picture. Every game is recorded by the
// module; after one is finished "Save replay" (or the pause menu) downloads
// it and keeps a copy for the records' links. "Watch a replay" opens a replay
// file, through a file picker or dropped on the page: the module reads it as
// every runner does, and the page starts again playing it in place of the
// player's input. The records are the module's history text, kept in
// localStorage and read afresh before each write, so that two tabs keep
// both their games.
'use strict';

const PyroskipReplays = (() => {
    const HistoryKey = 'pyroskip.history';
    // Where an older page kept its records, as JSON: read while no history is kept.
    const OldRecordsKey = 'pyroskip.records';
    const ReplayKeyPrefix = 'pyroskip.replay.';
    const WatchKey = 'pyroskip.watch';
    const WatchNameKey = 'pyroskip.watch.name';

    // hooks: exports() the module's exports, passText(text) into the front
    // end's buffer, readText(pointer), storedText(key), store(key, text, what)
    // and problem(text, inPicture).
    function create(storage, hooks) {
        const saveButton = document.getElementById('save-replay');
        const watchButton = document.getElementById('watch-replay');
        const picker = document.getElementById('replay-file');
        const recordsView = document.getElementById('records');
        const recordsLinks = document.getElementById('records-replays');
        const watchStatus = document.getElementById('watch-status');
        // The stored history that did not read, until it is set aside.
        let broken = null;
        let gameFinished = false;
        let watching = false;
        let watchOver = false;

        const exports = () => hooks.exports();
        const readText = (pointer) => hooks.readText(pointer);

        // The replay's own buffer (the module's replays read from it).
        function passReplay(bytes) {
            const pointer = exports().pyroskip_text_buffer(bytes.length);
            new Uint8Array(exports().memory.buffer, pointer, bytes.length).set(bytes);
        }

        // The module's verdict on a file: '' when it is a replay.
        function check(bytes) {
            passReplay(bytes);
            return readText(exports().pyroskip_watch_load());
        }

        // An older page's records, game by game through the module, which
        // takes only what its own history could hold.
        function readOldRecords(text) {
            let stored;
            try {
                stored = JSON.parse(text);
            } catch (error) {
                return false;
            }
            if (stored?.version !== 1 || !Array.isArray(stored.games)) {
                return false;
            }
            exports().pyroskip_records_in(0);
            return stored.games.every((g) => {
                if (!g || typeof g.date !== 'string' || typeof g.replay !== 'string') {
                    return false;
                }
                hooks.passText(`${g.date}\n${g.replay}`);
                return exports().pyroskip_records_old_game(Number(g.level), g.auto === true ? 1 : 0,
                    g.won === true ? 1 : 0, Number(g.tenths), Number(g.hits)) === 1 &&
                    typeof g.auto === 'boolean' && typeof g.won === 'boolean';
            });
        }

        // The records as stored now; false when they do not read (they are
        // then kept aside before the next write, never written over).
        function readRecords() {
            if (!storage) {
                // Kept for this visit only, by the module.
                return true;
            }
            const text = hooks.storedText(HistoryKey);
            if (text !== null) {
                broken = exports().pyroskip_records_in(hooks.passText(text)) ? null : text;
                return broken === null;
            }
            const old = hooks.storedText(OldRecordsKey);
            if (old !== null && !readOldRecords(old)) {
                exports().pyroskip_records_in(0);
                console.warn(`pyroskip: the records in localStorage ${OldRecordsKey} do not read; ` +
                    'they are left as they are');
                return false;
            }
            if (old === null) {
                exports().pyroskip_records_in(0);
            }
            return true;
        }

        function loadRecords() {
            if (!readRecords() && broken !== null) {
                console.warn(`pyroskip: the records in localStorage ${HistoryKey} do not read; ` +
                    'they start afresh, and are kept aside when a game is finished');
            }
            showRecords();
        }

        function saveRecords() {
            if (broken !== null) {
                let aside = `${HistoryKey}.broken`;
                for (let n = 2; hooks.storedText(aside) !== null; ++n) {
                    aside = `${HistoryKey}.broken-${n}`;
                }
                if (!hooks.store(aside, broken, 'Your old records')) {
                    return;
                }
                broken = null;
            }
            hooks.store(HistoryKey, readText(exports().pyroskip_records_text()), 'Your records');
        }

        function showRecords() {
            recordsView.textContent = readText(exports().pyroskip_records_lines());
            recordsLinks.replaceChildren();
            const names = readText(exports().pyroskip_records_replays()).split('\n').filter(Boolean);
            for (const name of new Set(names)) {
                const text = hooks.storedText(ReplayKeyPrefix + name);
                if (text === null) {
                    continue;
                }
                const link = document.createElement('a');
                link.href = '#';
                link.textContent = `watch ${name}`;
                link.addEventListener('click', (event) => {
                    event.preventDefault();
                    watch(hooks.storedText(ReplayKeyPrefix + name), name);
                });
                const item = document.createElement('li');
                item.append(link);
                recordsLinks.append(item);
            }
        }

        function download(name, text) {
            const url = URL.createObjectURL(new Blob([text], { type: 'text/plain' }));
            const link = document.createElement('a');
            link.href = url;
            link.download = name;
            document.body.append(link);
            link.click();
            link.remove();
            setTimeout(() => URL.revokeObjectURL(url), 1000);
        }

        function save() {
            if (!gameFinished) {
                return;
            }
            readRecords();
            const name = readText(exports().pyroskip_records_save_replay());
            const replay = readText(exports().pyroskip_kept_replay());
            // Downloaded all the same when it cannot be kept: the records only
            // cannot link it then.
            hooks.store(ReplayKeyPrefix + name, replay, `The replay ${name}`);
            saveRecords();
            showRecords();
            download(name, replay);
        }

        // The page starts again, playing the replay.
        function watch(text, name) {
            try {
                sessionStorage.setItem(WatchKey, text);
                sessionStorage.setItem(WatchNameKey, name);
            } catch (error) {
                hooks.problem(`${name}: too large for this page to hold (${error.message}).`);
                return;
            }
            const search = new URLSearchParams(location.search);
            search.set('watch', '');
            location.search = search.toString();
        }

        async function open(file) {
            if (!file) {
                return;
            }
            const tooLong = readText(exports().pyroskip_replay_size_problem(file.size));
            if (tooLong) {
                hooks.problem(`${file.name}: ${tooLong}.`);
                return;
            }
            // The module's verdict first: it reads the bytes as the runners
            // do, and refuses any that are not UTF-8 text.
            const bytes = new Uint8Array(await file.arrayBuffer());
            const error = check(bytes);
            if (error) {
                hooks.problem(`${file.name}: ${error}.`);
                return;
            }
            watch(new TextDecoder().decode(bytes), file.name);
        }

        saveButton.addEventListener('click', save);
        watchButton.addEventListener('click', () => picker.click());
        picker.addEventListener('change', () => {
            open(picker.files[0]);
            picker.value = '';
        });
        window.addEventListener('dragover', (event) => event.preventDefault());
        window.addEventListener('drop', (event) => {
            event.preventDefault();
            open(event.dataTransfer?.files?.[0]);
        });

        return {
            loadRecords,
            save,
            // Another tab stored `key`.
            storageChanged(key) {
                if (key === HistoryKey || key === null) {
                    readRecords();
                    showRecords();
                }
            },
            // At start: the replay to watch instead of playing, checked by the
            // module, or null.
            startWatching() {
                const params = new URLSearchParams(location.search);
                const text = params.has('watch') ? sessionStorage.getItem(WatchKey) : null;
                if (text === null) {
                    return false;
                }
                const name = sessionStorage.getItem(WatchNameKey) || 'the replay';
                const error = check(new TextEncoder().encode(text));
                if (error) {
                    hooks.problem(`${name}: ${error}.`);
                    return false;
                }
                exports().pyroskip_watch_start();
                watching = true;
                watchStatus.hidden = false;
                watchStatus.textContent = `Watching ${name}: F four times as fast, Escape back to the game.`;
                return true;
            },
            watching: () => watching,
            over: () => watchOver,
            // The replay's frames before its kept game, unseen, a slice at a
            // time so that the page keeps answering (Escape leaves), with
            // how far it is shown.
            async skipRunUp() {
                const start = JSON.parse(readText(exports().pyroskip_watch_state())).start;
                const shown = watchStatus.textContent;
                while (watching && exports().pyroskip_watch_skip(4096) > 0) {
                    const done = JSON.parse(readText(exports().pyroskip_watch_state())).frame;
                    watchStatus.textContent =
                        `Skipping to the game: ${Math.floor(done * 100 / start)} %. Escape goes back to the game.`;
                    await new Promise((resolve) => setTimeout(resolve, 0));
                }
                watchStatus.textContent = shown;
            },
            // One frame of the replay; false once it is over (then said so once).
            watchFrame() {
                if (exports().pyroskip_watch_frame()) {
                    return true;
                }
                if (!watchOver) {
                    watchOver = true;
                    const state = JSON.parse(readText(exports().pyroskip_watch_state()));
                    watchStatus.textContent = state.badFrame >= 0
                        ? `This replay does not play as recorded: its checksum differs at frame ${state.badFrame}. Escape goes back to the game.`
                        : `Replay over: ${state.outcome}. Escape goes back to the game.`;
                }
                return false;
            },
            leave() {
                sessionStorage.removeItem(WatchKey);
                const search = new URLSearchParams(location.search);
                search.delete('watch');
                location.search = search.toString();
            },
            // After each of the player's frames: a finished game joins the
            // records as they are stored now.
            recordFrame() {
                if (!exports().pyroskip_record_frame()) {
                    return;
                }
                readRecords();
                const now = new Date();
                exports().pyroskip_records_add(now.getFullYear(), now.getMonth() + 1, now.getDate(),
                    now.getHours(), now.getMinutes(), now.getSeconds());
                gameFinished = true;
                saveRecords();
                showRecords();
                const problem = readText(exports().pyroskip_kept_replay_problem());
                saveButton.disabled = problem !== '';
                if (problem !== '') {
                    hooks.problem(`${problem}.`);
                    gameFinished = false;
                }
            },
            watchState: () => (watching ? JSON.parse(readText(exports().pyroskip_watch_state())) : null),
        };
    }

    return { create };
})();
