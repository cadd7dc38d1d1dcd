// Runs inside the game's module (emcc --pre-js) before main: where the game finds its files, the
// save folder brought back from IndexedDB, and a replay's input script fetched from the page's own
// server. The page (index.html) sets Module.arguments, Module.reeldeepInput and friends from its URL.
Module['preRun'] = (Module['preRun'] || []).concat([function() {
  // Assets.cpp's search: $REELDEEP_ASSETS. UserFolders.cpp's save folder: $XDG_DATA_HOME/reel-deep.
  ENV['REELDEEP_ASSETS'] = '/assets';
  ENV['XDG_DATA_HOME'] = '/save';

  FS.mkdir('/save');
  FS.mount(IDBFS, {}, '/save');
  addRunDependency('reeldeep-save');
  FS.syncfs(true, function(error) {
    if (error) {
      // Playing on is fine; writing over a save that could not be read is not.
      Module['reeldeepStorageBroken'] = true;
      console.error('warning: IndexedDB: the saved game could not be read (' + error +
                    '); this session plays without keeping progress');
    }
    removeRunDependency('reeldeep-save');
  });

  var input = Module['reeldeepInput'];
  if (input) {
    FS.mkdir('/replay');
    addRunDependency('reeldeep-input');
    var done = function(text, problem) {
      if (problem) console.error('replay: cannot read the input script ' + input + ': ' + problem);
      // An unreadable script replays as an empty one: the run still ends and dumps its state.
      FS.writeFile('/replay/input.txt', text || '');
      removeRunDependency('reeldeep-input');
    };
    fetch(input, { credentials: 'omit', cache: 'no-store' }).then(function(response) {
      if (!response.ok) return done('', 'HTTP ' + response.status);
      return response.text().then(function(text) { done(text, null); });
    }).catch(function(error) { done('', String(error)); });
  }
}]);
