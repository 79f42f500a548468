// Shared by the editor's pages: answers the engine's "ExeScriptGetResult"
// with the text of what the script gives and the question's id, which the
// engine matches. A script with a return statement runs as a function body,
// any other as an expression.
(function () {
  if (typeof engine === 'undefined') return;
  engine.on('ExeScriptGetResult', function (script, id) {
    var result;
    try {
      result = /\breturn\b/.test(script) ? (new Function(script))() : eval(script);
    } catch (e) {
      result = undefined;
    }
    if (result !== undefined && result !== null) engine.call('GetResultString', String(result), id);
  });
})();
