'use strict';
// The page around the game: its options from the address, plain words when
// something fails, and the offline copy kept by the service worker.
(function () {
  const message = document.getElementById('message');
  const canvas = document.getElementById('canvas');
  const errorLines = [];
  let started = false;

  function showProblem(text, details) {
    message.className = 'problem';
    message.hidden = false;
    message.replaceChildren();
    const words = document.createElement('p');
    words.textContent = text;
    message.append(words);
    if (details) {
      const more = document.createElement('p');
      more.className = 'details';
      more.textContent = details;
      message.append(more);
    }
  }

  function warn(text) {
    console.warn('korvo: ' + text);
  }

  // Switches: present, or 1/true/yes/on; 0/false/no/off turns one off.
  function isOn(name, value) {
    if (value === '' || /^(1|true|yes|on)$/i.test(value)) return true;
    if (!/^(0|false|no|off)$/i.test(value)) warn(`?${name}=${value} is neither on nor off; it stays off`);
    return false;
  }

  const kLargestSeed = 18446744073709551615n;
  const kLargestFrames = 2147483647;

  // The address's query in the words of the command line: ?seed=N, ?autoplay,
  // ?trace (every event as a JSON line on the console), ?frames=N. ?scale=X
  // caps the render scale instead of the default. A bad value is left out
  // with a warning, so the game runs with the default.
  function readQuery(query) {
    const last = new Map();
    for (const [name, value] of new URLSearchParams(query)) last.set(name, value);
    const args = [];
    let renderScaleCap;
    for (const [name, value] of last) {
      switch (name) {
        case 'seed':
          if (/^\d{1,20}$/.test(value) && BigInt(value) <= kLargestSeed) args.push('--seed', value);
          else warn(`?seed=${value} is not a whole number from 0 to ${kLargestSeed}; the run is not seeded`);
          break;
        case 'frames':
          if (/^[1-9]\d{0,9}$/.test(value) && Number(value) <= kLargestFrames) args.push('--frames', value);
          else warn(`?frames=${value} is not a whole number from 1 to ${kLargestFrames}; the game runs on`);
          break;
        case 'autoplay':
          if (isOn(name, value)) args.push('--autoplay');
          break;
        case 'trace':
          if (isOn(name, value)) args.push('--trace', '/dev/stdout');
          break;
        case 'scale': {
          const cap = Number(value);
          if (value !== '' && cap >= 0.25 && cap <= 8) renderScaleCap = cap;
          else warn(`?scale=${value} is not a render scale from 0.25 to 8; the default cap stays`);
          break;
        }
        default:
          warn(`?${name} is not an option of the game; it is ignored`);
      }
    }
    return { args, renderScaleCap };
  }

  function hasWebGl2() {
    try {
      return !!document.createElement('canvas').getContext('webgl2');
    } catch (e) {
      return false;
    }
  }

  // The game's WebAssembly throws and catches its own exceptions; a module
  // holding one try block compiles only where the browser knows them.
  function hasWasmExceptions() {
    const tryBlock = [0, 97, 115, 109, 1, 0, 0, 0, 1, 4, 1, 96, 0, 0, 3, 2, 1, 0, 10, 7, 1, 5, 0, 6, 64, 11, 11];
    try {
      return WebAssembly.validate(new Uint8Array(tryBlock));
    } catch (e) {
      return false;
    }
  }

  function keepOfflineCopy() {
    // Browsers allow service workers on https and on localhost only; over
    // plain http from elsewhere the game plays without the offline copy.
    if (!('serviceWorker' in navigator) || !window.isSecureContext) return;
    navigator.serviceWorker.register('service-worker.js', { updateViaCache: 'none' }).catch((e) => {
      warn('no offline copy: ' + e.message);
    });
  }

  function start() {
    if (!hasWebGl2()) {
      showProblem('Korvo cannot run in this browser: it draws with WebGL 2, which is missing or switched off ' +
                  'here. An up-to-date Chrome, Firefox, Safari or Edge has it.');
      return;
    }
    if (!hasWasmExceptions()) {
      showProblem('Korvo cannot run in this browser: it is too old for the game\'s WebAssembly. Chrome 95, ' +
                  'Firefox 100, Safari 15.2 or any later version runs it.');
      return;
    }
    const options = readQuery(location.search);
    window.Module = {
      arguments: options.args,
      renderScaleCap: options.renderScaleCap,
      canvas: canvas,
      print: (line) => console.log(line),
      printErr: (line) => {
        if (line.startsWith('error:')) {
          errorLines.push(line.slice(6).trim());
          console.error(line);
        } else {
          console.warn(line);
        }
      },
      postRun: [() => {
        started = true;
        message.hidden = true;
      }],
      onRunEnded: (exitCode) => {
        if (exitCode !== 0) showProblem('Korvo stopped because of an error.', errorLines.slice(-3).join('\n'));
      },
      onAbort: (what) => {
        showProblem('Korvo could not start. Reload the page to try again.', String(what || ''));
      },
    };
    window.addEventListener('error', (event) => {
      if (!started) {
        showProblem('Korvo could not start. Reload the page to try again.', event.message);
      } else if ((event.filename || '').endsWith('korvo.js')) {
        showProblem('Korvo stopped because of an error. Reload the page to play again.', event.message);
      }
    });
    const script = document.createElement('script');
    script.src = 'korvo.js';
    script.onerror = () => {
      showProblem('Korvo could not be loaded: the game\'s files did not arrive. Check the connection and ' +
                  'reload the page.');
    };
    document.body.append(script);
  }

  // A long press brings up no menu over the game.
  document.addEventListener('contextmenu', (event) => event.preventDefault());
  window.addEventListener('load', keepOfflineCopy);
  start();
})();
