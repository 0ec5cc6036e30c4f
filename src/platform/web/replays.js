// The page's replays and records. Every game is recorded by the module;
// after one is finished "Save replay" downloads it (and keeps a copy for the
// records' links). "Watch a replay" opens a replay file, through a file
// picker or dropped on the page: the module reads it as every runner does,
// and the page starts again playing it in place of the player's input. The
// records (date, level, AUTO, won or lost, seconds survived, hits taken, the
// replay saved) are kept in localStorage, written only when a game finishes.
'use strict';

const PyroskipReplays = (() => {
    const RecordsKey = 'pyroskip.records';
    const ReplayKeyPrefix = 'pyroskip.replay.';
    const WatchKey = 'pyroskip.watch';
    const WatchNameKey = 'pyroskip.watch.name';
    const Levels = 5;
    // The longest game a record holds, as the desktop's history bounds it.
    const MaxTenths = 99999;
    // As the runners: a longer file is no replay.
    const MaxReplayBytes = 16 * 1024 * 1024;

    function pad2(n) {
        return String(n).padStart(2, '0');
    }

    // Local time, 2026-12-15T18:35:02, as the desktop's history writes it.
    function localDate(now = new Date()) {
        return `${now.getFullYear()}-${pad2(now.getMonth() + 1)}-${pad2(now.getDate())}T` +
            `${pad2(now.getHours())}:${pad2(now.getMinutes())}:${pad2(now.getSeconds())}`;
    }

    // The desktop's name for a saved replay: date, level and outcome.
    function replayName(game) {
        return `${game.date.replace('T', '_').replaceAll(':', '-')}_level-${game.level}` +
            `${game.auto ? '_AUTO' : ''}_${game.won ? 'won' : 'lost'}.replay`;
    }

    function isGame(g) {
        return g && typeof g.date === 'string' && /^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d$/.test(g.date) &&
            Number.isInteger(g.level) && g.level >= 1 && g.level <= Levels &&
            typeof g.auto === 'boolean' && typeof g.won === 'boolean' &&
            Number.isInteger(g.tenths) && g.tenths >= 0 && g.tenths <= MaxTenths &&
            Number.isInteger(g.hits) &&
            g.hits >= 0 && g.hits <= 5 && typeof g.replay === 'string';
    }

    // Per level: games played and cleared, the longest survival and the
    // cleared game with the fewest hits (the first of equals, unless only a
    // later one can be watched), as the desktop sums them.
    function sum(games) {
        const levels = Array.from({ length: Levels }, () =>
            ({ played: 0, cleared: 0, bestSurvival: null, fewestHits: null }));
        const better = (best, beats, equals, game) =>
            best === null || beats || (equals && !best.replay && game.replay);
        for (const game of games) {
            const level = levels[game.level - 1];
            ++level.played;
            const b = level.bestSurvival;
            if (better(b, b && game.tenths > b.tenths, b && game.tenths === b.tenths, game)) {
                level.bestSurvival = game;
            }
            if (game.won) {
                ++level.cleared;
                const f = level.fewestHits;
                if (better(f, f && game.hits < f.hits, f && game.hits === f.hits, game)) {
                    level.fewestHits = game;
                }
            }
        }
        return levels;
    }

    // hooks: exports() the module's exports, memory() its memory, problem(text)
    // a line on the page.
    function create(storage, hooks) {
        const saveButton = document.getElementById('save-replay');
        const watchButton = document.getElementById('watch-replay');
        const picker = document.getElementById('replay-file');
        const recordsTable = document.getElementById('records');
        const watchStatus = document.getElementById('watch-status');
        let games = [];
        // The text of stored records that did not read, until it is set aside.
        let broken = null;
        let lastGame = null;
        let lastReplay = '';
        let watching = false;
        let watchOver = false;

        function readText(pointer) {
            const bytes = new Uint8Array(hooks.memory().buffer, pointer);
            return new TextDecoder().decode(bytes.subarray(0, bytes.indexOf(0)));
        }

        function passText(bytes) {
            const pointer = hooks.exports().pyroskip_text_buffer(bytes.length);
            new Uint8Array(hooks.memory().buffer, pointer, bytes.length).set(bytes);
        }

        // The module's verdict on a file: '' when it is a replay.
        function check(bytes) {
            passText(bytes);
            return readText(hooks.exports().pyroskip_watch_load());
        }

        function loadRecords() {
            const text = storage?.getItem(RecordsKey);
            if (!text) {
                return;
            }
            try {
                const stored = JSON.parse(text);
                if (stored.version !== 1 || !Array.isArray(stored.games) || !stored.games.every(isGame)) {
                    throw new Error('not records of this page');
                }
                games = stored.games;
            } catch (error) {
                broken = text;
                console.warn(`pyroskip: the stored records do not read (${error.message}); ` +
                    `they start afresh, and are kept aside when a game is finished`);
            }
        }

        // Records that did not read go under a name of their own first: never
        // written over, never lost.
        function saveRecords() {
            try {
                if (broken !== null) {
                    let aside = `${RecordsKey}.broken`;
                    for (let n = 2; storage.getItem(aside) !== null; ++n) {
                        aside = `${RecordsKey}.broken-${n}`;
                    }
                    storage.setItem(aside, broken);
                    broken = null;
                }
                storage?.setItem(RecordsKey, JSON.stringify({ version: 1, games }));
            } catch (error) {
                hooks.problem(`Your records could not be kept (${error.message}).`);
            }
        }

        function seconds(tenths) {
            return `${Math.floor(tenths / 10)}.${tenths % 10} s`;
        }

        function replayLink(game) {
            if (!game.replay || storage?.getItem(ReplayKeyPrefix + game.replay) == null) {
                return null;
            }
            const link = document.createElement('a');
            link.href = '#';
            link.textContent = 'watch';
            link.title = game.replay;
            link.addEventListener('click', (event) => {
                event.preventDefault();
                watch(storage.getItem(ReplayKeyPrefix + game.replay), game.replay);
            });
            return link;
        }

        function cell(row, text, game) {
            const td = row.insertCell();
            td.textContent = text;
            const link = game ? replayLink(game) : null;
            if (link) {
                td.append(' ', link);
            }
        }

        function showRecords() {
            recordsTable.replaceChildren();
            const head = recordsTable.insertRow();
            for (const title of ['level', 'played', 'cleared', 'best survival', 'fewest hits cleared']) {
                const th = document.createElement('th');
                th.textContent = title;
                head.append(th);
            }
            sum(games).forEach((level, index) => {
                const row = recordsTable.insertRow();
                const best = level.bestSurvival;
                const fewest = level.fewestHits;
                cell(row, String(index + 1));
                cell(row, String(level.played));
                cell(row, String(level.cleared));
                cell(row, best ? seconds(best.tenths) + (best.auto ? ' AUTO' : '') : '-', best);
                cell(row, fewest ? String(fewest.hits) + (fewest.auto ? ' AUTO' : '') : '-', fewest);
            });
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
            if (!lastGame) {
                return;
            }
            if (!lastGame.replay) {
                lastGame.replay = replayName(lastGame);
                try {
                    storage?.setItem(ReplayKeyPrefix + lastGame.replay, lastReplay);
                } catch (error) {
                    // Downloaded all the same; the records only cannot link it.
                }
                saveRecords();
                showRecords();
            }
            download(lastGame.replay, lastReplay);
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
            if (file.size > MaxReplayBytes) {
                hooks.problem(`${file.name}: longer than 16 MiB, too long for a replay.`);
                return;
            }
            const bytes = new Uint8Array(await file.arrayBuffer());
            let text;
            try {
                text = new TextDecoder('utf-8', { fatal: true }).decode(bytes);
            } catch (error) {
                hooks.problem(`${file.name}: not a pyroskip replay.`);
                return;
            }
            const error = check(bytes);
            if (error) {
                hooks.problem(`${file.name}: ${error}.`);
                return;
            }
            watch(text, file.name);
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
        loadRecords();
        showRecords();

        return {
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
                hooks.exports().pyroskip_watch_start();
                watching = true;
                watchStatus.hidden = false;
                watchStatus.textContent = `Watching ${name}: F four times as fast, Escape back to the game.`;
                return true;
            },
            watching: () => watching,
            over: () => watchOver,
            // The replay's frames before its kept game, unseen.
            skipRunUp() {
                const exports = hooks.exports();
                const state = JSON.parse(readText(exports.pyroskip_watch_state()));
                for (let frame = state.frame; frame < state.start; ++frame) {
                    exports.pyroskip_watch_frame();
                }
            },
            // One frame of the replay; false once it is over (then said so once).
            watchFrame() {
                const exports = hooks.exports();
                if (exports.pyroskip_watch_frame()) {
                    return true;
                }
                if (!watchOver) {
                    watchOver = true;
                    const state = JSON.parse(readText(exports.pyroskip_watch_state()));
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
            // After each of the player's frames.
            recordFrame() {
                const exports = hooks.exports();
                if (!exports.pyroskip_record_frame()) {
                    return;
                }
                const game = JSON.parse(readText(exports.pyroskip_last_game()));
                lastGame = { date: localDate(), ...game, replay: '' };
                lastReplay = readText(exports.pyroskip_kept_replay());
                games.push(lastGame);
                saveRecords();
                showRecords();
                saveButton.disabled = false;
            },
            watchState: () => (watching ? JSON.parse(readText(hooks.exports().pyroskip_watch_state())) : null),
            records: () => games,
        };
    }

    return { create, replayName, localDate, sum };
})();
