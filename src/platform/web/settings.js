// The page's settings: volumes, calm pictures, the screen language and the
// keys and pad buttons of every action. They are kept in localStorage as
// `name = value` lines (with `#` comments), and only the ones the player
// chose: the others follow the defaults, calm the system's wish for reduced
// motion. Nothing is written until the player changes something.
'use strict';

const PyroskipSettings = (() => {
    const StorageKey = 'pyroskip.settings';
    const Actions = ['left', 'right', 'down', 'up', 'jump', 'slow', 'auto', 'pause', 'mute'];
    // Keys by their place on the keyboard (KeyboardEvent.code), as on the desktop.
    const DefaultKeys = {
        left: ['ArrowLeft', 'Numpad4'], right: ['ArrowRight', 'Numpad6'],
        down: ['ArrowDown', 'Numpad2'], up: ['ArrowUp', 'Numpad8'],
        jump: ['KeyZ'], slow: ['KeyX'], auto: ['KeyA'], pause: ['KeyP'], mute: ['KeyM'],
    };
    // Standard-mapping button numbers; the left stick always moves as well.
    const DefaultPad = {
        left: [], right: [], down: [], up: [], jump: [0], slow: [1], auto: [3], pause: [9], mute: [],
    };
    const CodePattern = /^[A-Za-z][A-Za-z0-9]{0,31}$/;
    // Far more than every setting takes: a longer text is not ours.
    const MaxLength = 16384;

    function defaults(reducedMotion) {
        return {
            music_volume: 100, effects_volume: 100, calm: reducedMotion, language: 'ja',
            keys: structuredClone(DefaultKeys), pad: structuredClone(DefaultPad),
        };
    }

    // One line's value for `name`, or undefined when it cannot be one.
    function parseValue(name, text) {
        if (name === 'music_volume' || name === 'effects_volume') {
            return /^\d{1,3}$/.test(text) && Number(text) <= 100 ? Number(text) : undefined;
        }
        if (name === 'calm') {
            return { on: true, off: false }[text];
        }
        if (name === 'language') {
            return ['ja', 'en'].includes(text) ? text : undefined;
        }
        const [kind, action] = name.split('.');
        if (!Actions.includes(action) || (kind !== 'key' && kind !== 'pad')) {
            return undefined;
        }
        const list = text === '' ? [] : text.split(/\s*,\s*/);
        if (kind === 'key') {
            return list.length <= 4 && list.every((code) => CodePattern.test(code)) ? list : undefined;
        }
        return list.length <= 4 && list.every((b) => /^\d{1,2}$/.test(b)) ? list.map(Number) : undefined;
    }

    // The chosen settings in `text`: a record of name -> value. A line that
    // cannot be read is left out, with one warning for the whole text.
    function parse(text) {
        const chosen = {};
        const bad = [];
        if (text.length > MaxLength) {
            return { chosen, bad: ['all (too long)'] };
        }
        for (const [index, raw] of text.split('\n').entries()) {
            const line = raw.replace(/#.*/, '').trim();
            if (line === '') {
                continue;
            }
            const match = /^([a-z_.]+)\s*=\s*(.*)$/.exec(line);
            const value = match ? parseValue(match[1], match[2].trim()) : undefined;
            if (value === undefined) {
                bad.push(index + 1);
            } else {
                chosen[match[1]] = value;
            }
        }
        return { chosen, bad };
    }

    function format(chosen) {
        const lines = ['# Pyroskip settings (only those changed from the defaults)'];
        for (const [name, value] of Object.entries(chosen)) {
            const shown = typeof value === 'boolean' ? (value ? 'on' : 'off')
                : Array.isArray(value) ? value.join(', ') : String(value);
            lines.push(`${name} = ${shown}`);
        }
        return `${lines.join('\n')}\n`;
    }

    // The chosen settings over the defaults.
    function effective(chosen, reducedMotion) {
        const settings = defaults(reducedMotion);
        for (const [name, value] of Object.entries(chosen)) {
            const [kind, action] = name.split('.');
            if (kind === 'key') {
                settings.keys[action] = value;
            } else if (kind === 'pad') {
                settings.pad[action] = value;
            } else {
                settings[name] = value;
            }
        }
        return settings;
    }

    function load(storage) {
        let text = null;
        try {
            text = storage?.getItem(StorageKey) ?? null;
        } catch (error) {
            console.warn(`pyroskip: the settings cannot be read (${error.message}); the defaults apply`);
        }
        if (text === null) {
            return {};
        }
        const { chosen, bad } = parse(text);
        if (bad.length > 0) {
            console.warn(`pyroskip: localStorage ${StorageKey}: line ${bad.join(', ')} cannot be read; ` +
                'the defaults apply there');
        }
        return chosen;
    }

    // False when the browser keeps nothing (private mode, storage full).
    function save(storage, chosen) {
        try {
            storage.setItem(StorageKey, format(chosen));
            return true;
        } catch (error) {
            console.warn(`pyroskip: the settings cannot be kept (${error.message})`);
            return false;
        }
    }

    // The screen language ('ja' or 'en') the browser's first language names,
    // by the module's rule: `exports` are the module's, `tag` is
    // navigator.languages[0] (undefined names none: the game's own).
    function systemLanguage(exports, tag) {
        const bytes = new TextEncoder().encode(String(tag ?? '')).subarray(0, 63);
        const at = exports.pyroskip_language_tag();
        const memory = new Uint8Array(exports.memory.buffer, at, bytes.length + 1);
        memory.set(bytes);
        memory[bytes.length] = 0;
        return exports.pyroskip_language_of_tag() === 1 ? 'en' : 'ja';
    }

    return { Actions, StorageKey, defaults, parse, format, effective, load, save, systemLanguage };
})();

if (typeof module !== 'undefined') {
    module.exports = PyroskipSettings;
}
