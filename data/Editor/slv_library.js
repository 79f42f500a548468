// The library pages. The engine fills each library's list through a page
// object made by make_library: cleanup, add_dir, add_file, update_finish for
// the whole tree; update_file and delete_file for changes; select_file,
// set_path and update_file_decal. The texture and audio pages use the plain
// functions lib_cleanup ... lib_select_dir_by_name on one list instead.
// Names and paths arrive percent-encoded and go back to the engine as they
// came, so no quote in a file name can end a Lua string.
var lib_lua_queue = [];

// The poll turns line feeds into backslashes, so statements are joined by spaces.
function get_lua_script() {
  var script = lib_lua_queue.join(' ');
  lib_lua_queue = [];
  return script;
}

function lib_lua(script) {
  if (script) lib_lua_queue.push(script);
}

// A Lua string literal of a text.
function lib_lua_text(text) {
  return "'" + String(text).replace(/\\/g, '\\\\').replace(/'/g, "\\'").replace(/\n/g, '\\n') + "'";
}

function lib_decode(text) {
  text = String(text);
  try {
    return decodeURIComponent(text);
  } catch (e) {
    return unescape(text);  // bytes that are not UTF-8 still show
  }
}

// A list drawn into the element with the id elementId. onSelect and onOpen
// make the Lua for a click and a double click from the encoded path.
function make_library(elementId, onSelect, onOpen) {
  // changes counts the update_file and delete_file calls taken.
  var lib = {dirs: [], files: [], selected: '', path: '', decals: {}, changes: 0, element: elementId};

  lib.cleanup = function () {
    lib.dirs = [];
    lib.files = [];
  };
  lib.add_dir = function (name, path, first, count) {
    lib.dirs.push({name: lib_decode(name), code: String(path), first: Number(first), count: Number(count)});
  };
  lib.add_file = function (name, path, dir) {
    lib.files.push({name: lib_decode(name), path: lib_decode(path), code: String(path), dir: Number(dir)});
  };
  lib.find = function (path) {
    var plain = lib_decode(path);
    for (var i = 0; i < lib.files.length; ++i)
      if (lib.files[i].path === plain) return i;
    return -1;
  };
  lib.update_file = function (name, path, dir) {
    ++lib.changes;
    if (lib.find(path) < 0) lib.add_file(name, path, dir);
  };
  lib.delete_file = function (name, path) {
    ++lib.changes;
    var i = lib.find(path);
    if (i >= 0) lib.files.splice(i, 1);
  };
  // Marks the entries in place: a list drawn anew between the two clicks of
  // a double click would lose the double click.
  lib.select_file = function (path) {
    lib.selected = lib_decode(path);
    lib.selected_code = String(path);
    var root = document.getElementById(lib.element);
    var entries = root ? root.querySelectorAll('.lib_file') : [];
    for (var i = 0; i < entries.length; ++i)
      entries[i].classList.toggle('lib_selected', entries[i].getAttribute('data-path') === lib.selected);
  };
  // What a double click does, for the selected file: the Open buttons.
  lib.open_selected = function () {
    if (onOpen && lib.selected_code) lib_lua(onOpen(lib.selected_code));
  };
  lib.set_path = function (path) {
    lib.path = lib_decode(path);
  };
  lib.update_file_decal = function (name, first, second, overridden) {
    lib.decals[lib_decode(name)] = {first: first, second: second, overridden: overridden === true};
    lib.draw_soon();
  };
  // One drawing for a whole burst of decal calls.
  lib.draw_soon = function () {
    if (lib.pending) return;
    lib.pending = true;
    setTimeout(function () {
      lib.pending = false;
      lib.draw();
    }, 0);
  };
  lib.update_finish = function () {
    lib.draw();
  };
  // The names of a folder's files, in list order, joined by "|" (for tests and tools).
  lib.names = function (dir) {
    var out = [];
    for (var i = 0; i < lib.files.length; ++i)
      if (dir === undefined || lib.files[i].dir === dir) out.push(lib.files[i].name);
    return out.join('|');
  };
  lib.draw = function () {
    var root = document.getElementById(lib.element);
    if (!root) return;
    root.textContent = '';
    var folders = lib.dirs.length ? lib.dirs : [{name: '', code: ''}];
    for (var d = 0; d < folders.length; ++d) {
      var box = document.createElement('div');
      box.className = 'lib_dir';
      if (folders[d].name) {
        var head = document.createElement('div');
        head.className = 'lib_dir_head';
        head.textContent = folders[d].name;
        box.appendChild(head);
      }
      for (var i = 0; i < lib.files.length; ++i) {
        var file = lib.files[i];
        if (lib.dirs.length && file.dir !== d) continue;
        box.appendChild(lib.item(file));
      }
      root.appendChild(box);
    }
  };
  lib.item = function (file) {
    var entry = document.createElement('div');
    entry.className = 'lib_file' + (file.path === lib.selected ? ' lib_selected' : '');
    entry.setAttribute('data-path', file.path);
    var decal = lib.decals[file.name];
    if (decal && decal.overridden) entry.className += ' lib_overridden';
    var label = document.createElement('span');
    label.textContent = file.name.replace(/\.[^.]*$/, '');
    entry.appendChild(label);
    if (decal)
      [decal.first, decal.second].forEach(function (picture) {
        if (!picture) return;
        var img = document.createElement('img');
        img.className = 'lib_decal';
        img.src = picture;
        entry.appendChild(img);
      });
    // A second click on the same entry soon after the first opens it: the
    // double click is told by the clicks themselves, whatever count the
    // browser gives them.
    entry.onclick = function () {
      var now = Date.now();
      var again = lib.last_click === file.path && now - lib.last_click_time < 700;
      lib.last_click = again ? '' : file.path;
      lib.last_click_time = now;
      lib.selected = file.path;
      lib.selected_code = file.code;
      if (again) {
        if (onOpen) lib_lua(onOpen(file.code));
      } else if (onSelect) {
        lib_lua(onSelect(file.code));
      }
    };
    return entry;
  };
  return lib;
}

// Shows the tab of the library with this index and hides the others.
function tab_show_lib(index) {
  var tabs = document.querySelectorAll('.lib_tab');
  for (var i = 0; i < tabs.length; ++i) {
    tabs[i].style.display = i === Number(index) ? '' : 'none';
    var button = document.getElementById('lib_tab_button' + i);
    if (button) button.className = i === Number(index) ? 'lib_tab_on' : '';
  }
}

// ---- The plain list of the texture and audio pages.
var lib_plain = null;
var lib_plain_dir = '';

function lib_cleanup() {
  lib_plain.cleanup();
}
function lib_add_dir(name, path, first, count) {
  lib_plain.add_dir(name, path, first, count);
}
function lib_add_file(name, path, dir) {
  lib_plain.add_file(name, path, dir);
}
function lib_update_finish() {
  lib_plain.update_finish();
}
function lib_select_file(path, toggle, range) {
  lib_plain.select_file(path);
}
function lib_select_dir_by_name(name) {
  lib_plain_dir = lib_decode(name);
}
