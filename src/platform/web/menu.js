// The pause menu of the page, in HTML over the dimmed picture: volumes,
// calm, language, fullscreen and the keys and pad buttons of every action.
// The keyboard and the pad both move through it: up and down choose, left
// and right change, Enter, Space or A take, P, Escape, Start or B go on.
'use strict';

const PyroskipMenu = (() => {
    const ActionNames = {
        left: 'Walk left', right: 'Walk right', down: 'Duck, fall faster', up: 'Up (title: corridor)',
        jump: 'Jump, start', slow: 'Walk slowly', auto: 'AUTO (title)', pause: 'Pause', mute: 'Mute',
    };
    const PadButtonNames = ['A', 'B', 'X', 'Y', 'LB', 'RB', 'LT', 'RT', 'Back', 'Start', 'LS', 'RS',
        'pad ↑', 'pad ↓', 'pad ←', 'pad →'];
    const KeyNames = { ArrowLeft: '←', ArrowRight: '→', ArrowUp: '↑', ArrowDown: '↓', Space: 'Space' };
    // A stick or pad direction held this long repeats its step.
    const RepeatMs = 250;

    function keyName(code) {
        return KeyNames[code] ?? code.replace(/^Key/, '').replace(/^Digit/, '')
            .replace(/^Numpad/, 'keypad ');
    }

    function padName(button) {
        return PadButtonNames[button] ?? `button ${button}`;
    }

    // hooks: settings() the effective settings, change(name, value),
    // resume(), fullscreen(), defaultKeys().
    function create(hooks) {
        const menu = document.getElementById('menu');
        const music = document.getElementById('music-volume');
        const effects = document.getElementById('effects-volume');
        const calm = document.getElementById('menu-calm');
        const language = document.getElementById('menu-language');
        const keysTable = document.getElementById('menu-keys');
        // The binding waiting for its new key or button: { kind, action, button }.
        let capturing = null;
        let padBefore = [];
        let padDirection = 0;
        let padDirectionSince = 0;

        const keyButtons = {};
        for (const action of PyroskipSettings.Actions) {
            const row = keysTable.insertRow();
            row.insertCell().textContent = ActionNames[action];
            for (const kind of ['key', 'pad']) {
                const button = document.createElement('button');
                button.dataset.action = action;
                button.dataset.kind = kind;
                button.addEventListener('click', () => startCapture(kind, action, button));
                row.insertCell().append(button);
                keyButtons[`${kind}.${action}`] = button;
            }
        }

        function refresh() {
            const settings = hooks.settings();
            music.value = settings.music_volume;
            effects.value = settings.effects_volume;
            document.getElementById('music-volume-shown').value = `${settings.music_volume} %`;
            document.getElementById('effects-volume-shown').value = `${settings.effects_volume} %`;
            calm.checked = settings.calm;
            language.value = settings.language;
            for (const action of PyroskipSettings.Actions) {
                const keys = settings.keys[action];
                const buttons = settings.pad[action];
                keyButtons[`key.${action}`].textContent = keys.length ? keys.map(keyName).join(', ') : '—';
                const stick = ['left', 'right', 'down', 'up'].includes(action) ? ['stick'] : [];
                keyButtons[`pad.${action}`].textContent =
                    [...stick, ...buttons.map(padName)].join(', ') || '—';
                keyButtons[`key.${action}`].classList.remove('waiting');
                keyButtons[`pad.${action}`].classList.remove('waiting');
            }
            if (capturing) {
                capturing.button.classList.add('waiting');
                capturing.button.textContent = capturing.kind === 'key' ? 'press a key…' : 'press a button…';
            }
        }

        function startCapture(kind, action, button) {
            capturing = { kind, action, button };
            refresh();
        }

        function endCapture(value) {
            const { kind, action, button } = capturing;
            capturing = null;
            if (value !== undefined) {
                hooks.change(`${kind}.${action}`, [value]);
            }
            refresh();
            button.focus();
        }

        music.addEventListener('input', () => hooks.change('music_volume', Number(music.value)));
        effects.addEventListener('input', () => hooks.change('effects_volume', Number(effects.value)));
        calm.addEventListener('change', () => hooks.change('calm', calm.checked));
        language.addEventListener('change', () => hooks.change('language', language.value));
        document.getElementById('menu-resume').addEventListener('click', () => hooks.resume());
        document.getElementById('menu-fullscreen').addEventListener('click', () => hooks.fullscreen());
        document.getElementById('menu-keys-default').addEventListener('click', () => hooks.defaultKeys());

        function controls() {
            return [...menu.querySelectorAll('button, input, select')];
        }

        function move(step) {
            const all = controls();
            const at = all.indexOf(document.activeElement);
            all[(at + step + all.length) % all.length].focus();
        }

        // Left and right on the chosen control.
        function change(step) {
            const control = document.activeElement;
            if (control === music || control === effects) {
                control.value = Math.min(100, Math.max(0, Number(control.value) + step * 10));
                control.dispatchEvent(new Event('input'));
            } else if (control === language) {
                language.value = language.value === 'ja' ? 'en' : 'ja';
                language.dispatchEvent(new Event('change'));
            } else if (control === calm) {
                calm.click();
            }
        }

        function take() {
            const control = document.activeElement;
            if (control && menu.contains(control) && control !== music && control !== effects) {
                control.click();
            }
        }

        // A key while the menu is open; true when the menu used it.
        function handleKey(event, settings) {
            if (capturing?.kind === 'key') {
                endCapture(event.code === 'Escape' ? undefined : event.code);
                return true;
            }
            const is = (action) => settings.keys[action].includes(event.code);
            if (event.code === 'Escape' || is('pause')) {
                hooks.resume();
            } else if (event.code === 'ArrowUp' || event.code === 'ArrowDown') {
                move(event.code === 'ArrowUp' ? -1 : 1);
            } else if (event.code === 'ArrowLeft' || event.code === 'ArrowRight') {
                change(event.code === 'ArrowLeft' ? -1 : 1);
            } else if (event.code === 'Enter' || event.code === 'Space') {
                take();
            } else {
                return false;
            }
            return true;
        }

        // The pad once a frame while the menu is open.
        function pollPad(pad, now) {
            const pressed = pad ? pad.buttons.map((b) => b.pressed) : [];
            const before = padBefore;
            const down = (i) => pressed[i] && !before[i];
            padBefore = pressed;
            if (!pad) {
                return;
            }
            if (capturing?.kind === 'pad') {
                const button = pressed.findIndex((p, i) => p && down(i));
                if (button >= 0) {
                    endCapture(button);
                }
                return;
            }
            if (down(9) || down(1)) {
                hooks.resume();
                return;
            }
            if (down(0)) {
                take();
            }
            const x = pad.axes[0] || 0;
            const y = pad.axes[1] || 0;
            const direction = pressed[12] || y < -0.5 ? 1 : pressed[13] || y > 0.5 ? 2
                : pressed[14] || x < -0.5 ? 3 : pressed[15] || x > 0.5 ? 4 : 0;
            if (direction !== padDirection || (direction && now - padDirectionSince > RepeatMs)) {
                padDirectionSince = direction !== padDirection ? now : now - RepeatMs / 2;
                padDirection = direction;
                [null, () => move(-1), () => move(1), () => change(-1), () => change(1)][direction]?.();
            }
        }

        function open(pad) {
            padBefore = pad ? pad.buttons.map((b) => b.pressed) : [];
            padDirection = 0;
            capturing = null;
            refresh();
            menu.hidden = false;
            document.getElementById('menu-resume').focus();
        }

        function close() {
            capturing = null;
            menu.hidden = true;
            document.activeElement?.blur();
        }

        return { open, close, refresh, handleKey, pollPad };
    }

    return { create };
})();
