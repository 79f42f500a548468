// The editor's panel pages. The engine sends a panel as
// reload_edy_page([...]): one percent-encoded JavaScript call per control,
// which this file's add_* functions run. Each add_* function takes its
// arguments in the order of its control's parameters; an argument the engine
// has no value for arrives as ''. Lua that a control produces waits in a
// queue until the engine's poll takes it with get_lua_script().
var edy_lua_queue = [];
var edy_selected_id = '';

// The poll turns line feeds into backslashes, so statements are joined by spaces.
function get_lua_script() {
  var script = edy_lua_queue.join(' ');
  edy_lua_queue = [];
  return script;
}

function edy_lua(script) {
  if (typeof script === 'string' && script !== '') edy_lua_queue.push(script);
}

// Lua text of a JavaScript value, for the value a control hands its script.
function edy_lua_literal(value) {
  if (typeof value === 'boolean' || typeof value === 'number') return String(value);
  return "'" + String(value).replace(/\\/g, '\\\\').replace(/'/g, "\\'").replace(/\n/g, '\\n') + "'";
}

// Runs a control's Lua with its current value in the global edy_value.
function edy_lua_with_value(script, value) {
  if (script) edy_lua('edy_value = ' + edy_lua_literal(value) + ' ' + script);
}

function edy_root() {
  return document.getElementById('edy_root') || document.body;
}

// Puts a control into the element named by its "append to obj" argument,
// else at the end of the panel, with a line break after it when asked.
function edy_place(element, appendTo, newLine) {
  var parent = (appendTo && document.getElementById(appendTo)) || edy_root();
  parent.appendChild(element);
  if (newLine) parent.appendChild(document.createElement('br'));
  return element;
}

function edy_make(tag, id, hint, className) {
  var element = document.createElement(tag);
  if (id) element.id = id;
  if (hint) element.title = hint;
  element.className = 'edy ' + (className || '');
  return element;
}

function edy_size(element, width, height) {
  if (width) element.style.width = /^\d+$/.test(String(width)) ? width + 'px' : width;
  if (height) element.style.height = /^\d+$/.test(String(height)) ? height + 'px' : height;
}

// A control with its label text in front of it.
function edy_labelled(id, labelText, control) {
  var label = edy_make('label', id ? id + '_label' : '', '', 'edy_label');
  if (labelText) label.appendChild(document.createTextNode(labelText + ' '));
  label.appendChild(control);
  return label;
}

// Lua the page leaves every 0.4 s while nothing else waits: it asks for
// every control's value again when the edited object has changed.
var edy_watch_script = '';
setInterval(function () {
  if (edy_watch_script && edy_lua_queue.length === 0) edy_lua(edy_watch_script);
}, 400);

function edy_watch(script) {
  edy_watch_script = script;
}

function reload_edy_page(items) {
  edy_watch_script = '';
  var root = edy_root();
  while (root.firstChild) root.removeChild(root.firstChild);
  for (var i = 0; i < items.length; ++i) {
    if (!items[i]) continue;
    try {
      eval(decodeURIComponent(items[i]));
    } catch (e) {
      if (window.console) console.log('edy control ' + i + ': ' + e);
    }
  }
  if (edy_selected_id) edy_select_control(edy_selected_id);
}

function edy_select_control(id) {
  var old = document.querySelectorAll('.edy_selected');
  for (var i = 0; i < old.length; ++i) old[i].classList.remove('edy_selected');
  edy_selected_id = id;
  var element = document.getElementById(id);
  if (!element) return;
  element.classList.add('edy_selected');
  if (element.scrollIntoView) element.scrollIntoView({block: 'nearest'});
}

function add_block(id, label, appendTo, width, height, align, colorIndex, icon, forbidMinimize, forbidAutoscroll,
                   labelFontColor, luaGetVisible, dropFileType, dropFileLabel, dropFileScript) {
  var block = edy_make('div', id + '_block', '', 'edy_block edy_color' + (colorIndex || 0));
  var head = edy_make('div', id + '_head', '', 'edy_block_head');
  head.textContent = label;
  if (labelFontColor) head.style.color = labelFontColor;
  var body = edy_make('div', id, '', 'edy_block_body');
  edy_size(body, width, height);
  if (align) body.style.textAlign = align;
  if (!forbidMinimize)
    head.onclick = function () { body.style.display = body.style.display === 'none' ? '' : 'none'; };
  if (!forbidAutoscroll) body.style.overflow = 'auto';
  if (dropFileType) body.setAttribute('data-drop', dropFileType);
  block.appendChild(head);
  block.appendChild(body);
  edy_place(block, appendTo, false);
  edy_lua(luaGetVisible);
}

// Opens or closes a block's body: the engine opens the block of the blueprint
// editor's current tab this way.
function restore_block(id, open) {
  var body = document.getElementById(id);
  if (body) body.style.display = open ? '' : 'none';
}

function add_slider(id, value, min, max, step, luaOnChange, luaGetValue, hint, appendTo, newLine, width,
                    luaEnabled, luaObjectCheck) {
  var input = edy_make('input', id, hint, 'edy_slider');
  input.type = 'range';
  input.min = min === '' ? 0 : min;
  input.max = max === '' ? 100 : max;
  input.step = step === '' ? 'any' : step;
  input.value = value;
  edy_size(input, width, '');
  input.oninput = function () { edy_lua_with_value(luaOnChange, Number(input.value)); };
  edy_place(input, appendTo, newLine);
  edy_lua(luaGetValue);
}

function add_label(id, text, luaGetValue, hint, appendTo, newLine, width, icon, luaEnabled, fontColor, fontWeight) {
  var label = edy_make('span', id, hint, 'edy_text');
  if (icon) {
    var img = document.createElement('img');
    img.src = icon;
    label.appendChild(img);
  }
  label.appendChild(document.createTextNode(text));
  edy_size(label, width, '');
  if (fontColor) label.style.color = fontColor;
  if (fontWeight) label.style.fontWeight = fontWeight;
  edy_place(label, appendTo, newLine);
  edy_lua(luaGetValue);
}

function add_checkbox(id, label, checked, luaOnCheck, luaOnUncheck, luaGetValue, hint, appendTo, newLine, luaEnabled) {
  var input = edy_make('input', id, hint, 'edy_checkbox');
  input.type = 'checkbox';
  input.checked = !!checked;
  input.onchange = function () { edy_lua(input.checked ? luaOnCheck : luaOnUncheck); };
  edy_place(edy_labelled(id, label, input), appendTo, newLine);
  edy_lua(luaGetValue);
}

function add_radio(id, group, label, value, luaOnClick, luaGetValue, hint, appendTo, newLine, luaEnabled,
                   luaObjectCheck) {
  var input = edy_make('input', id, hint, 'edy_radio');
  input.type = 'radio';
  input.name = group;
  input.value = value;
  input.onclick = function () { edy_lua_with_value(luaOnClick, value); };
  edy_place(edy_labelled(id, label, input), appendTo, newLine);
  edy_lua(luaGetValue);
}

function add_button(id, label, width, height, luaOnClick, luaGetValue, hint, appendTo, newLine, luaEnabled,
                    jsOnClick, icon, margin, padding) {
  var button = edy_make('button', id, hint, 'edy_button');
  if (icon) {
    var img = document.createElement('img');
    img.src = icon;
    button.appendChild(img);
  }
  button.appendChild(document.createTextNode(label));
  edy_size(button, width, height);
  if (margin) button.style.margin = margin;
  if (padding) button.style.padding = padding;
  button.onclick = function () {
    if (jsOnClick) eval(jsOnClick);
    edy_lua(luaOnClick);
  };
  edy_place(button, appendTo, newLine);
  edy_lua(luaGetValue);
}

function add_number(id, value, min, max, step, acceptFloat, luaOnChange, luaGetValue, hint, appendTo, newLine,
                    width, height, wheelUndoStart, wheelUndoEnd, luaEnabled) {
  var input = edy_make('input', id, hint, 'edy_number');
  input.type = 'number';
  if (min !== '') input.min = min;
  if (max !== '') input.max = max;
  input.step = step !== '' ? step : (acceptFloat ? 'any' : 1);
  input.value = value;
  edy_size(input, width, height);
  input.onchange = function () {
    var number = acceptFloat ? parseFloat(input.value) : parseInt(input.value, 10);
    if (!isNaN(number)) edy_lua_with_value(luaOnChange, number);
  };
  edy_place(input, appendTo, newLine);
  edy_lua(luaGetValue);
}

function add_stringbox(id, value, luaOnChange, luaGetValue, hint, appendTo, newLine, width, height, maxLength,
                       luaEnabled, luaObjectCheck, allowAllChars) {
  var input = edy_make('input', id, hint, 'edy_stringbox');
  input.type = 'text';
  input.value = value;
  if (maxLength) input.maxLength = maxLength;
  edy_size(input, width, height);
  input.onchange = function () {
    var text = allowAllChars ? input.value : input.value.replace(/[^\w .,:;!?()\-+*\/=#]/g, '');
    edy_lua_with_value(luaOnChange, text);
  };
  edy_place(input, appendTo, newLine);
  edy_lua(luaGetValue);
}

function add_color(id, label, width, height, luaOnChange, luaGetValue, hint, appendTo, newLine, luaUndoStart,
                   luaUndoEnd, editedColorName, luaEnabled) {
  var input = edy_make('input', id, hint, 'edy_color');
  input.type = 'color';
  edy_size(input, width, height);
  input.onfocus = function () { edy_lua(luaUndoStart); };
  input.oninput = function () { edy_lua_with_value(luaOnChange, input.value); };
  input.onchange = function () { edy_lua(luaUndoEnd); };
  if (editedColorName) input.setAttribute('data-color-name', editedColorName);
  edy_place(edy_labelled(id, label, input), appendTo, newLine);
  edy_lua(luaGetValue);
}

function add_textbox(id, value, rows, width, luaOnChange, luaGetValue, hint, appendTo, newLine) {
  var area = edy_make('textarea', id, hint, 'edy_textbox');
  area.rows = rows || 3;
  area.value = value;
  edy_size(area, width, '');
  area.onchange = function () { edy_lua_with_value(luaOnChange, area.value); };
  edy_place(area, appendTo, newLine);
  edy_lua(luaGetValue);
}

function add_listbox(id, lines, width, height, luaOnSelect, getSelectedScript, luaGetValue, hint, bgColor,
                     appendTo, newLine, luaCopy, luaPaste, luaDelete, luaEnabled, luaObjectCheck, luaOnDoubleClick,
                     luaUpdateColors, multiselect) {
  var list = edy_make('select', id, hint, 'edy_listbox');
  list.size = lines || 8;
  list.multiple = !!multiselect;
  edy_size(list, width, height);
  if (bgColor) list.style.background = bgColor;
  list.onchange = function () { edy_lua_with_value(luaOnSelect, list.selectedIndex); };
  list.ondblclick = function () { edy_lua_with_value(luaOnDoubleClick, list.selectedIndex); };
  list.onkeydown = function (event) {
    if (event.ctrlKey && event.key === 'c') edy_lua(luaCopy);
    else if (event.ctrlKey && event.key === 'v') edy_lua(luaPaste);
    else if (event.key === 'Delete') edy_lua(luaDelete);
  };
  edy_place(list, appendTo, newLine);
  edy_lua(luaGetValue);
  edy_lua(luaUpdateColors);
}

function add_grid(id, updateScript, hint, appendTo, newLine, rowWidth, luaGetSelected, luaToSelect, icoChecked,
                  luaCheck, luaCheckOne, icoLocked, luaLock) {
  var grid = edy_make('table', id, hint, 'edy_grid');
  edy_size(grid, rowWidth, '');
  grid.onclick = function (event) {
    var row = event.target.closest ? event.target.closest('tr') : null;
    if (row) edy_lua_with_value(luaToSelect, row.rowIndex);
  };
  edy_place(grid, appendTo, newLine);
  edy_lua(updateScript);
  edy_lua(luaGetSelected);
}

function add_texture(id, textureFile, maxWidth, maxHeight, luaGetValue, hint, appendTo, newLine, border,
                     hideTextureLabel, luaUpdateRect, luaGetFrags, dragItemType, dragItemValue, luaSetCropPoint,
                     zoomView, luaEnabled) {
  var box = edy_make('div', id, hint, 'edy_texture');
  var img = document.createElement('img');
  if (textureFile) img.src = textureFile;
  if (maxWidth) img.style.maxWidth = maxWidth + 'px';
  if (maxHeight) img.style.maxHeight = maxHeight + 'px';
  if (border) img.style.border = '1px solid #888';
  box.appendChild(img);
  if (!hideTextureLabel) {
    var label = document.createElement('div');
    label.textContent = textureFile;
    box.appendChild(label);
  }
  if (dragItemType) box.setAttribute('data-drag', dragItemType + ':' + dragItemValue);
  img.onclick = function (event) { edy_lua_with_value(luaSetCropPoint, event.offsetX + ',' + event.offsetY); };
  edy_place(box, appendTo, newLine);
  edy_lua(luaGetValue);
  edy_lua(luaUpdateRect);
}

function add_luabox(id, value, width, height, luaOnChange, luaGetValue, hint, appendTo, newLine, readOnly,
                    luaUpdateReadOnly) {
  var area = edy_make('textarea', id, hint, 'edy_luabox');
  area.value = value;
  area.readOnly = !!readOnly;
  area.spellcheck = false;
  edy_size(area, width, height);
  area.onchange = function () { edy_lua_with_value(luaOnChange, area.value); };
  edy_place(area, appendTo, newLine);
  edy_lua(luaGetValue);
  edy_lua(luaUpdateReadOnly);
}

function add_table(id, width, height, margin, border, cellPadding, cellSpacing, bgColor, hint, appendTo, newLine) {
  var table = edy_make('table', id, hint, 'edy_table');
  edy_size(table, width, height);
  if (margin) table.style.margin = margin;
  if (border) table.border = border;
  if (cellPadding) table.cellPadding = cellPadding;
  if (cellSpacing) table.cellSpacing = cellSpacing;
  if (bgColor) table.style.background = bgColor;
  edy_place(table, appendTo, newLine);
}

function add_table_tr(id, height, vAlign, bgColor, hint, appendTo) {
  var row = edy_make('tr', id, hint, 'edy_tr');
  edy_size(row, '', height);
  if (vAlign) row.style.verticalAlign = vAlign;
  if (bgColor) row.style.background = bgColor;
  edy_place(row, appendTo, false);
}

function add_table_td(id, width, height, colSpan, rowSpan, hint, border, bgColor, appendTo) {
  var cell = edy_make('td', id, hint, 'edy_td');
  edy_size(cell, width, height);
  if (colSpan) cell.colSpan = colSpan;
  if (rowSpan) cell.rowSpan = rowSpan;
  if (border) cell.style.border = border + 'px solid #666';
  if (bgColor) cell.style.background = bgColor;
  edy_place(cell, appendTo, false);
}

function add_new_line(id, appendTo) {
  edy_place(edy_make('br', id, '', 'edy_br'), appendTo, false);
}

function add_hr(id, appendTo) {
  edy_place(edy_make('hr', id, '', 'edy_hr'), appendTo, false);
}

function edy_add_sound_set(className, id, object, appendTo, undoObjectName, undoScript, undoStartScript,
                           undoEndScript) {
  var box = edy_make('div', id, '', className);
  box.setAttribute('data-object', object);
  box.onfocus = function () { edy_lua(undoStartScript); };
  box.onblur = function () { edy_lua(undoEndScript); };
  edy_place(box, appendTo, false);
  edy_lua(undoScript);
}

function add_soundset(id, soundsetObject, appendTo, undoObjectName, undoScript, undoStartScript, undoEndScript) {
  edy_add_sound_set('edy_soundset', id, soundsetObject, appendTo, undoObjectName, undoScript, undoStartScript,
                    undoEndScript);
}

function add_soundset_list(id, soundsetListObject, appendTo, undoObjectName, undoScript, undoStartScript,
                           undoEndScript, luaEnabled) {
  edy_add_sound_set('edy_soundset_list', id, soundsetListObject, appendTo, undoObjectName, undoScript,
                    undoStartScript, undoEndScript);
}

// A line of up to six cells; the controls after it go into the cells, which
// add_line_aligner_td makes as they are needed.
function add_line_aligner(id, appendTo, width, style, e1, e2, e3, e4, e5, e6) {
  var table = edy_make('table', id, '', 'edy_aligner');
  table.style.borderCollapse = 'collapse';
  edy_size(table, width || '100%', '');
  if (style) table.style.cssText += ';' + style;
  var row = document.createElement('tr');
  row.id = id + '_tr';
  table.appendChild(row);
  edy_place(table, appendTo, false);
}

// Cell number cell of the aligner: its width from the aligner's cell entry,
// its style from the cell's style entry.
function add_line_aligner_td(alignerId, cell, content, style) {
  var id = alignerId + '_td' + cell;
  if (document.getElementById(id)) return;
  var row = document.getElementById(alignerId + '_tr');
  if (!row) return;
  var td = edy_make('td', id, '', 'edy_aligner_td');
  if (content !== '' && !isNaN(Number(content))) td.style.width = content + 'px';
  else if (content) td.style.width = content;
  if (style) td.style.cssText += ';' + style;
  row.appendChild(td);
}

// ---- Control updates from the engine. Ids arrive as they are, text values
// percent-encoded, numbers and booleans as texts.

function edy_decode(text) {
  text = String(text);
  try {
    return decodeURIComponent(text);
  } catch (e) {
    return unescape(text);  // bytes that are not UTF-8 still show
  }
}

function edy_find(id) {
  return document.getElementById(id);
}

function update_checkbox(id, on) {
  var e = edy_find(id);
  if (e) e.checked = on === 'true';
}

function update_radio(id, value) {
  var e = edy_find(id);
  if (!e) return;
  var group = e.name ? document.getElementsByName(e.name) : [e];
  for (var i = 0; i < group.length; ++i) group[i].checked = String(group[i].value) === String(value);
}

function update_slider(id, value) {
  var e = edy_find(id);
  if (e) e.value = value;
}

function update_number(id, value) {
  var e = edy_find(id);
  if (e) e.value = value;
}

function update_textbox(id, text) {
  var e = edy_find(id);
  if (!e) return;
  if ('value' in e) e.value = edy_decode(text);
  else e.textContent = edy_decode(text);
}

function update_button(id, text) {
  var e = edy_find(id);
  if (!e) return;
  if (e.lastChild) e.lastChild.textContent = edy_decode(text);
  else e.textContent = edy_decode(text);
}

function update_luabox(id, text) {
  var e = edy_find(id);
  if (e) e.value = edy_decode(text);
}

function update_luabox_readonly(id, state) {
  var e = edy_find(id);
  if (e) e.readOnly = state === 'nocursor';
}

function edy_fill_rows(list, items, makeRow) {
  while (list.firstChild) list.removeChild(list.firstChild);
  for (var i = 0; i < (items || []).length; ++i) list.appendChild(makeRow(edy_decode(items[i]), i));
}

function update_listbox(id, items, selected) {
  var list = edy_find(id);
  if (!list) return;
  edy_fill_rows(list, items, function (text) {
    var option = document.createElement('option');
    option.textContent = text;
    return option;
  });
  list.selectedIndex = selected;
}

function update_grid(id, items, selected) {
  var grid = edy_find(id);
  if (!grid) return;
  edy_fill_rows(grid, items, function (text, i) {
    var row = document.createElement('tr');
    var cell = document.createElement('td');
    cell.textContent = text;
    row.appendChild(cell);
    if (i === selected) row.className = 'edy_selected';
    return row;
  });
}

function update_listbox_colors(id, colors) {
  var list = edy_find(id);
  if (!list || !colors) return;
  for (var i = 0; i < colors.length && i < list.options.length; ++i) list.options[i].style.color = colors[i];
}

function edy_hex(value) {
  var n = Math.max(0, Math.min(255, parseInt(value, 10) || 0));
  return (n < 16 ? '0' : '') + n.toString(16);
}

// Alpha 256: a colour without alpha.
function update_color(id, red, green, blue, alpha) {
  var e = edy_find(id);
  if (!e) return;
  e.value = '#' + edy_hex(red) + edy_hex(green) + edy_hex(blue);
  e.setAttribute('data-alpha', alpha);
}

// cellsX, cellsY: the frame grid; x, y, w, h: the cell's rectangle in the picture.
function update_texture(id, name, cellsX, cellsY, x, y, w, h) {
  var box = edy_find(id);
  if (!box) return;
  var file = edy_decode(name);
  box.setAttribute('data-texture', file);
  box.setAttribute('data-cells', cellsX + ',' + cellsY);
  box.setAttribute('data-rect', x + ',' + y + ',' + w + ',' + h);
  var label = box.getElementsByTagName('div')[0];
  if (label) label.textContent = file;
}

function update_label(id, text) {
  var e = edy_find(id);
  if (!e) return;
  var value = edy_decode(text);
  var node = e.lastChild && e.lastChild.nodeType === 3 ? e.lastChild : null;
  if (node) node.textContent = value;
  else e.appendChild(document.createTextNode(value));
}

function edy_enable(id, on) {
  var e = edy_find(id);
  if (!e) return;
  e.disabled = !on;
  e.classList.toggle('edy_disabled', !on);
}

['checkbox', 'radio', 'slider', 'number', 'stringbox', 'button', 'texture', 'listbox', 'color', 'label'].forEach(
    function (kind) {
      window['enable_' + kind] = function (id) { edy_enable(id, true); };
      window['disable_' + kind] = function (id) { edy_enable(id, false); };
    });
