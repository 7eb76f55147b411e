// The page's side of the game, bundled in front of the module: the saved data's folder, the
// copy of each save to IndexedDB, sound started by the first touch, and window.quarn for
// automation. The game's own code reaches these through Module['quarn…'].

// Player data: /data is IndexedDB's (IDBFS), read in before main() runs.
Module['preRun'] = (Module['preRun'] || []).concat([function() {
  FS.mkdir('/data');
  FS.mount(IDBFS, {}, '/data');
  addRunDependency('quarn-data');
  FS.syncfs(true, function(err) {
    if (err) console.error('Quarn: the saved data cannot be read: ' + err);
    quarnRestoreMirror();
    removeRunDependency('quarn-data');
  });
}]);

var QUARN_PREFS = '/data/prefs.json';
var QUARN_MIRROR = 'quarn-prefs';
var QUARN_MAX_BYTES = 1 << 20;

function quarnGeneration(text) {
  try {
    var g = JSON.parse(text)['generation'];
    return typeof g === 'number' && isFinite(g) ? g : -1;
  } catch (e) {
    return -1;
  }
}

// IndexedDB is written a moment after each save; a reload or a closed tab in that moment
// would lose it, so each save is also kept in localStorage (synchronous, small) and the newer
// of the two is the one the game reads.
function quarnRestoreMirror() {
  var mirror = null;
  try { mirror = localStorage.getItem(QUARN_MIRROR); } catch (e) {}
  if (!mirror || mirror.length > QUARN_MAX_BYTES) return;
  var stored = null;
  try { stored = FS.readFile(QUARN_PREFS, {encoding: 'utf8'}); } catch (e) {}
  var mirrorGeneration = quarnGeneration(mirror);
  if (mirrorGeneration < 0 || (stored !== null && quarnGeneration(stored) >= mirrorGeneration)) return;
  FS.writeFile(QUARN_PREFS, mirror);
}

var quarnSyncing = false, quarnSyncAgain = false;
function quarnSync() {
  if (quarnSyncing) {
    quarnSyncAgain = true;
    return;
  }
  quarnSyncing = true;
  FS.syncfs(false, function(err) {
    quarnSyncing = false;
    if (err) console.error('Quarn: the save could not be copied to IndexedDB: ' + err);
    else window.quarn.synced++;
    if (quarnSyncAgain) {
      quarnSyncAgain = false;
      quarnSync();
    }
  });
}

Module['quarnPersist'] = function(document) {
  try { localStorage.setItem(QUARN_MIRROR, document); } catch (e) {}
  quarnSync();
};

Module['quarnFirstFrame'] = function() {
  window.quarn.firstFrameMs = performance.now();
  console.log('Quarn: first frame ' + Math.round(window.quarn.firstFrameMs) + ' ms after the page started loading');
  // Installed for offline play once the game shows, so its copying never slows the start.
  if ('serviceWorker' in navigator) navigator.serviceWorker.register('sw.js');
};

Module['quarnContextRestored'] = function(restores) { window.quarn.contextRestores = restores; };

Module['quarnCannotStart'] = function() {
  var note = document.createElement('p');
  note.textContent = 'Quarn Blocks needs WebGL, which this browser does not offer.';
  note.style.cssText = 'position:fixed;top:40%;width:100%;text-align:center;color:#fff;font:20px sans-serif';
  document.body.appendChild(note);
};

// Out of the page, past our own history entry.
Module['quarnLeave'] = function() { history.go(-2); };

// Browsers start sound only from a touch, click or key.
(function() {
  var events = ['touchstart', 'touchend', 'pointerup', 'mousedown', 'keydown'];
  function resume() {
    if (typeof AL === 'undefined' || !AL.contexts) return;
    var running = true;
    for (var id in AL.contexts) {
      var ctx = AL.contexts[id];
      if (ctx && ctx.audioCtx && ctx.audioCtx.state !== 'running') {
        ctx.audioCtx.resume();
        running = false;
      }
    }
    if (running) events.forEach(function(e) { window.removeEventListener(e, resume, true); });
  }
  events.forEach(function(e) { window.addEventListener(e, resume, true); });
})();

function quarnAudioContext() {
  if (typeof AL === 'undefined' || !AL.contexts) return null;
  for (var id in AL.contexts) {
    var ctx = AL.contexts[id];
    if (ctx && ctx.audioCtx) return ctx.audioCtx;
  }
  return null;
}

// The H5 Games Ads script (the Ad Placement API) for the game's H5 ads service. The script is
// loaded only when the settings give a publisher id; a page that already has adBreak and
// adConfig (a stand-in a test put there) uses those. Each of the script's callbacks goes back
// to the game as an event number in the game's order: onReady, beforeAd, afterAd,
// beforeReward, adDismissed, adViewed, adBreakDone.
Module['quarnH5'] = (function() {
  var shows = {};
  function tell(breakId, event, status) {
    var text = String(status || '').slice(0, 40);
    var size = lengthBytesUTF8(text) + 1;
    var p = _malloc(size);
    stringToUTF8(text, p, size);
    Module['_quarn_h5_ad_event'](breakId, event, p);
    _free(p);
  }
  return {
    setUp: function(clientId, scriptUrl, testMode) {
      if (clientId && scriptUrl && typeof window.adBreak !== 'function' && navigator.onLine !== false) {
        var script = document.createElement('script');
        script.async = true;
        script.crossOrigin = 'anonymous';
        script.setAttribute('data-ad-client', clientId);
        if (testMode) script.setAttribute('data-adbreak-test', 'on');
        script.src = scriptUrl + '?client=' + encodeURIComponent(clientId);
        // Blocked or unreachable while online: the game stops waiting for it at once.
        script.onerror = function() {
          console.error('Quarn: the ad script did not load');
          Module['_quarn_h5_script_failed']();
        };
        document.head.appendChild(script);
        // The script takes the calls queued before it came.
        window.adsbygoogle = window.adsbygoogle || [];
        window.adBreak = window.adConfig = function(o) { window.adsbygoogle.push(o); };
      }
      return typeof window.adBreak === 'function' && typeof window.adConfig === 'function';
    },
    adConfig: function(soundOn) {
      window.adConfig({preloadAdBreaks: 'on', sound: soundOn ? 'on' : 'off', onReady: function() { tell(0, 0); }});
    },
    adBreak: function(breakId, type, name) {
      var placement = {
        type: type,
        name: name,
        beforeAd: function() { tell(breakId, 1); },
        afterAd: function() { tell(breakId, 2); },
        adBreakDone: function(info) {
          delete shows[breakId];
          tell(breakId, 6, info && info.breakStatus);
        }
      };
      if (type === 'reward') {
        placement.beforeReward = function(showAdFn) {
          shows[breakId] = showAdFn;
          tell(breakId, 3);
        };
        placement.adDismissed = function() { tell(breakId, 4); };
        placement.adViewed = function() { tell(breakId, 5); };
      }
      window.adBreak(placement);
    },
    showReward: function(breakId) {
      var show = shows[breakId];
      delete shows[breakId];
      if (show) show();
    },
    // The ad plays its own sound: the game's is held meanwhile.
    setGameSound: function(on) {
      var audio = quarnAudioContext();
      if (!audio) return;
      if (on) audio.resume();
      else audio.suspend();
    }
  };
})();

// Automation: the state document and where a world point lies on the page, as the headless
// scripts aim.
window.quarn = {
  firstFrameMs: null,
  synced: 0,
  contextRestores: 0,  // WebGL contexts lost and given back, each redrawn
  // The build's version and commit, as the state document and `quarn --version` give them.
  get version() { var s = this.state(); return s && s.version; },
  get commit() { var s = this.state(); return s && s.commit; },
  state: function() {
    if (!Module['calledRun']) return null;
    return JSON.parse(UTF8ToString(Module['_quarn_state_json']()));
  },
  // 'running' once sound has started, 'suspended' before the first touch, 'none' without OpenAL.
  audioState: function() {
    var audio = quarnAudioContext();
    return audio ? audio.state : 'none';
  },
  // As a browser that holds sound back until a touch: tests start from there.
  suspendAudio: function() {
    var audio = quarnAudioContext();
    return audio ? audio.suspend().then(function() { return audio.state; }) : Promise.resolve('none');
  },
  // Chooses the texts' language as the settings do ('' follows the browser's); the state's
  // `language` changes once its files have come.
  setLanguage: function(tag) {
    var size = lengthBytesUTF8(tag) + 1, text = _malloc(size);
    stringToUTF8(tag, text, size);
    Module['_quarn_set_language'](text);
    _free(text);
  },
  worldToPage: function(x, y) {
    var p = Module['_quarn_world_to_page'](x, y) >> 2;
    var rect = Module['canvas'].getBoundingClientRect();
    var css = HEAPF32[p + 2];
    return {x: rect.left + HEAPF32[p] * css, y: rect.top + HEAPF32[p + 1] * css};
  }
};
