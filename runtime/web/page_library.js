// The page's side of the browser build: it makes the elements the C++
// backend asks for and hands each DOM event to C++, which decides what it
// does. No rule of the form is decided here.
mergeInto(LibraryManager.library, {
  $Page: {
    waiter: null,
    pending: [],
    box: null,
    before: null,
    // A control's element by its name, given as a C string.
    el: function (name) { return document.getElementById(UTF8ToString(name)); },
    // A UTF-16 string of the wasm memory, exactly: no decoder replaces a
    // lone surrogate.
    text: function (p, n) {
      var s = '', at = p >> 1;
      for (var i = 0; i < n; i += 8192) {
        s += String.fromCharCode.apply(null, HEAPU16.subarray(at + i, at + Math.min(n, i + 8192)));
      }
      return s;
    },
    write: function (s, p) { for (var i = 0; i < s.length; ++i) HEAPU16[(p >> 1) + i] = s.charCodeAt(i); },
    // Calls a C++ function with a JavaScript string it reads as UTF-16.
    withText: function (s, call) {
      var p = _malloc(2 * s.length + 2);
      Page.write(s, p);
      try { return call(p, s.length); } finally { _free(p); }
    },
    // The keys C++ tells apart, the modifiers held and whether the key types
    // a character, and the keyboard's kind, Apple's or a PC's (see page_keys.h).
    keys: { Tab: 1, Enter: 2, ArrowDown: 3, ArrowUp: 4, F4: 5, Escape: 6, ' ': 7 },
    keyboard: 0,
    keyOf: function (e) {
      return (Page.keys[e.key] || 0) | (e.shiftKey ? 16 : 0) | (e.ctrlKey ? 32 : 0) |
        (e.altKey ? 64 : 0) | (Array.from(e.key).length == 1 ? 128 : 0) |
        (e.metaKey ? 256 : 0) | Page.keyboard;
    },
    // The browser's platform, which C++ tells Apple's keyboards by.
    platform: function () {
      return navigator.platform || (navigator.userAgentData && navigator.userAgentData.platform) || '';
    },
    // Moves the focus. Where the user works with keys, the control shows the
    // ring that tabbing to it shows: asked of the engine, and drawn by the
    // page's own style (html.keyboard) where an engine would not draw it for
    // a focus that the page moves itself. A mouse press ends the keys' turn.
    usingKeys: function () { return document.documentElement.classList.contains('keyboard'); },
    focus: function (element) {
      if (Page.usingKeys()) element.focus({ focusVisible: true }); else element.focus();
    },
    // Where in an input's text a point falls; at the end of it in an engine
    // that cannot tell.
    caretAt: function (input, x, y) {
      var found = document.caretPositionFromPoint && document.caretPositionFromPoint(x, y);
      return found && found.offsetNode === input ? found.offset : input.value.length;
    },
    // A drop goes into the input dropped on, at the point dropped on, and
    // that input takes the focus, whatever had it. A text the input keeps
    // whole the browser drops (and moves, when dragged from another input);
    // of any other text the page puts in what C++ says the input keeps.
    // Nothing is dropped anywhere else.
    drop: function (e) {
      var input = e.target;
      var onInput = input.tagName == 'INPUT' && !!input.closest('.form');
      var offered = e.dataTransfer ? e.dataTransfer.getData('text/plain') : '';
      var kept = onInput ? Page.withText(offered, _web_arriving) : -1;
      if (kept == offered.length) return;
      e.preventDefault();
      if (kept < 0) return;
      var at = Page.caretAt(input, e.clientX, e.clientY);
      input.focus();
      input.setSelectionRange(at, at);
      if (kept > 0) document.execCommand('insertText', false, offered.slice(0, kept));
    },
    state: function (s) { document.documentElement.dataset.state = s; },
    // Sizes follow the reader's text size: a CSS pixel of the form at the
    // browser's default of 16 pixels is a sixteenth of a rem.
    rem: function (pixels) { return pixels / 16 + 'rem'; },
    // The form stands at its places where it fits the window with a margin
    // each side and is pointed at with a mouse; on a touch screen, a narrow
    // window or where the reader's smallest text is larger than the form's,
    // it is one column (html.column in shell.html).
    margin: 8,
    followScreen: function (width) {
      var probe = document.createElement('span');
      probe.className = 'form-text-probe';
      probe.setAttribute('aria-hidden', 'true');
      document.body.appendChild(probe);
      var narrow = matchMedia('(pointer: coarse), (max-width: ' +
        Page.rem(width + 2 * Page.margin) + ')');
      var lay = function () {
        var root = parseFloat(getComputedStyle(document.documentElement).fontSize);
        var enlarged = parseFloat(getComputedStyle(probe).fontSize) > root * 2 / 3 + 0.5;
        document.documentElement.classList.toggle('column', narrow.matches || enlarged);
      };
      narrow.addEventListener('change', lay);
      addEventListener('resize', lay);
      lay();
    },
    // The arrow opens and closes the list, and a click on an item picks it;
    // neither takes the focus from the input.
    makeCombo: function (e) {
      var id = e.id, box = document.createElement('div');
      box.id = id + '-box';
      box.className = 'combo-box';
      e.className = 'combo';
      e.setAttribute('role', 'combobox');
      e.setAttribute('aria-autocomplete', 'list');
      e.setAttribute('aria-expanded', 'false');
      e.setAttribute('aria-controls', id + '-list');
      var arrow = document.createElement('div');
      arrow.id = id + '-arrow';
      arrow.className = 'combo-arrow';
      arrow.setAttribute('aria-hidden', 'true');
      var list = document.createElement('ul');
      list.id = id + '-list';
      list.className = 'combo-list';
      list.setAttribute('role', 'listbox');
      list.hidden = true;
      box.append(e, arrow, list);
      // The combo is known to C++ by its number in the description.
      var number = function () { return +e.dataset.number; };
      arrow.addEventListener('mousedown', function (ev) {
        ev.preventDefault();
        e.focus();
        _web_combo_arrow(number());
      });
      list.addEventListener('mousedown', function (ev) { ev.preventDefault(); });
      e.addEventListener('blur', function () { _web_combo_left(number()); });
      e.addEventListener('wheel', function (ev) {
        var focused = document.activeElement === e;
        if (_web_combo_wheel(number(), ev.deltaY > 0 ? 1 : 0, focused)) ev.preventDefault();
      }, { passive: false });
      return box;
    },
    // A click of a button: to the C++ loop that waits for one, or, at start,
    // kept for it; a click while a handler runs is dropped, as C++ rules.
    post: function (id) {
      if (_web_handler_running()) return;
      Page.state('busy');
      if (Page.waiter) { var w = Page.waiter; Page.waiter = null; w(id); } else Page.pending.push(id);
    },
    nextClick: function () {
      Page.state('ready');
      return new Promise(function (resolve) {
        if (Page.pending.length) resolve(Page.pending.shift()); else Page.waiter = resolve;
      });
    },
    makeBox: function () {
      var backdrop = document.createElement('div');
      backdrop.id = 'box-backdrop';
      backdrop.hidden = true;
      backdrop.innerHTML = '<div id="box" role="alertdialog" aria-modal="true" ' +
        'aria-labelledby="box-text" hidden><div id="box-title"></div><div id="box-body">' +
        '<span id="box-icon" aria-hidden="true">\u2716</span><div id="box-text"></div></div>' +
        '<div id="box-buttons"><button type="button" id="box-ok">OK</button></div></div>';
      document.body.appendChild(backdrop);
      // The keyboard stays on OK: a press on the box or the backdrop takes
      // no focus, and the focus is brought back should anything take it.
      // A prompt too long for the box is shown in a view of its own, which
      // the user may click into to scroll and select.
      var mayFocus = function (e) {
        return e.id == 'box-ok' || (Page.box && Page.box.view && e.id == 'box-text');
      };
      backdrop.addEventListener('mousedown', function (e) {
        if (!mayFocus(e.target)) e.preventDefault();
      });
      document.addEventListener('focusin', function (e) {
        if (Page.box && !mayFocus(e.target)) Page.focus(document.getElementById('box-ok'));
      });
      document.getElementById('box-ok').addEventListener('click', function () { Page.closeBox(); });
      document.addEventListener('copy', function (e) {
        if (!Page.box || (Page.box.view && String(getSelection()))) return;
        e.clipboardData.setData('text/plain', Page.box.copy);
        e.preventDefault();
      });
      return backdrop;
    },
    // Opens the box; the promise settles once it is closed, whatever happens.
    showBox: function (title, text, copy, error, view, width) {
      return new Promise(function (resolve) {
        try {
          var backdrop = document.getElementById('box-backdrop') || Page.makeBox();
          var box = document.getElementById('box');
          document.getElementById('box-title').textContent = title;
          var shown = document.getElementById('box-text');
          shown.textContent = text;
          shown.classList.toggle('view', !!view);
          shown.style.maxWidth = view ? '' : width + 'px';
          if (view) shown.tabIndex = 0; else shown.removeAttribute('tabindex');
          shown.scrollTop = 0;
          box.classList.toggle('error', !!error);
          Page.before = document.activeElement;
          Page.box = { copy: copy, resolve: resolve, view: !!view };
          document.getElementById('Form2').inert = true;
          backdrop.hidden = false;
          box.hidden = false;
          Page.focus(document.getElementById('box-ok'));
        } catch (e) {
          Page.closeBox();
          resolve();
        }
      });
    },
    closeBox: function () {
      var open = Page.box;
      Page.box = null;
      try {
        document.getElementById('box').hidden = true;
        document.getElementById('box-backdrop').hidden = true;
        document.getElementById('Form2').inert = false;
        if (Page.before) Page.focus(Page.before);
      } finally {
        if (open) open.resolve();
      }
    },
  },

  // Whether a part of a prompt, wrapped between words at the room's width,
  // fits the room.
  page_prompt_fits__deps: ['$Page'],
  page_prompt_fits: function (text, length, width, height) {
    var measure = document.getElementById('box-measure');
    if (!measure) {
      measure = document.createElement('div');
      measure.id = 'box-measure';
      measure.setAttribute('aria-hidden', 'true');
      document.body.appendChild(measure);
    }
    measure.style.width = width + 'px';
    measure.textContent = Page.text(text, length);
    var fits = measure.scrollWidth <= width && measure.scrollHeight <= height;
    measure.textContent = '';
    return fits;
  },
  page_viewport_width: function () { return document.documentElement.clientWidth; },
  page_viewport_height: function () { return document.documentElement.clientHeight; },

  // The form and every control in it, from one description in memory (see
  // PageControl in page.h: twelve 4-byte fields a control).
  page_make_form__deps: ['$Page', 'page_make_control', 'page_add_item'],
  page_make_form: function (name, caption, length, width, height, controls, count) {
    document.title = Page.text(caption, length);
    var form = document.createElement('div');
    form.id = UTF8ToString(name);
    form.className = 'form';
    form.setAttribute('aria-label', document.title);
    form.style.setProperty('--width', Page.rem(width));
    form.style.setProperty('--height', Page.rem(height));
    document.body.appendChild(form);
    for (var i = 0; i < count; ++i) {
      var c = HEAP32.subarray((controls >> 2) + 14 * i, (controls >> 2) + 14 * (i + 1));
      _page_make_control(c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7], c[8]);
      var e = Page.el(c[1]);
      if (c[9]) e.setAttribute('aria-labelledby', UTF8ToString(c[9]));
      if (c[0] == 2) e.dataset.number = i;
      if (c[12] >= 0) (e.closest('.placed') || e).style.setProperty('--order', c[12]);
      if (c[13]) e.setAttribute('inputmode', 'decimal');
      for (var j = 0; j < c[11]; ++j) {
        _page_add_item(c[1], j, HEAP32[(c[10] >> 2) + 2 * j], HEAP32[(c[10] >> 2) + 2 * j + 1]);
      }
    }
    Page.followScreen(width);
  },

  // One control, at its rectangle in its container (kinds as ControlKind).
  page_make_control__deps: ['$Page'],
  page_make_control: function (kind, name, container, caption, length, x, y, w, h) {
    var id = UTF8ToString(name), text = Page.text(caption, length), e;
    if (kind == 0) {
      e = document.createElement('div');
      e.className = 'label';
      e.textContent = text;
    } else if (kind == 1 || kind == 2) {
      e = document.createElement('input');
      e.type = 'text';
      e.autocomplete = 'off';
      e.spellcheck = false;
    } else if (kind == 3) {
      e = document.createElement('button');
      e.type = 'button';
      e.textContent = text;
    } else {
      e = document.createElement('div');
      e.className = 'frame';
      e.setAttribute('role', 'group');
      e.setAttribute('aria-labelledby', id + '-caption');
      e.innerHTML = '<div class="frame-line"></div><span class="frame-caption"></span>';
      e.lastChild.id = id + '-caption';
      e.lastChild.textContent = text;
    }
    e.id = id;
    // A combo box is its input, its arrow and its list, placed together.
    var placed = kind == 2 ? Page.makeCombo(e) : e;
    placed.classList.add('placed');
    placed.style.setProperty('--left', Page.rem(x));
    placed.style.setProperty('--top', Page.rem(y));
    placed.style.setProperty('--width', Page.rem(w));
    placed.style.setProperty('--height', Page.rem(h));
    Page.el(container).appendChild(placed);
  },

  // The control's place in the one column, counted from the top.
  page_one_column: function () { return document.documentElement.classList.contains('column') ? 1 : 0; },

  page_add_item__deps: ['$Page'],
  page_add_item: function (name, index, caption, length) {
    var id = UTF8ToString(name), input = Page.el(name), item = document.createElement('li');
    item.id = id + '-option-' + index;
    item.setAttribute('role', 'option');
    item.setAttribute('aria-selected', 'false');
    item.textContent = Page.text(caption, length);
    item.addEventListener('click', function () { _web_combo_item(+input.dataset.number, index); });
    document.getElementById(id + '-list').appendChild(item);
  },

  // The list open or closed, with the highlighted item (or -1 for none).
  page_show_list__deps: ['$Page'],
  page_show_list: function (name, open, highlight) {
    var input = Page.el(name), list = document.getElementById(input.id + '-list');
    list.hidden = !open;
    input.setAttribute('aria-expanded', open ? 'true' : 'false');
    for (var i = 0; i < list.children.length; ++i) {
      list.children[i].setAttribute('aria-selected', i == highlight ? 'true' : 'false');
    }
    if (open && highlight >= 0) input.setAttribute('aria-activedescendant', list.children[highlight].id);
    else input.removeAttribute('aria-activedescendant');
  },

  page_text_length__deps: ['$Page'],
  page_text_length: function (name) { return Page.el(name).value.length; },
  page_text_into__deps: ['$Page'],
  page_text_into: function (name, p) { Page.write(Page.el(name).value, p); },
  page_set_text__deps: ['$Page'],
  page_set_text: function (name, text, length) { Page.el(name).value = Page.text(text, length); },

  page_focus__deps: ['$Page'],
  page_focus: function (name) { Page.focus(Page.el(name)); },
  page_has_focus__deps: ['$Page'],
  page_has_focus: function (name) { return document.activeElement === Page.el(name); },

  page_post_click__deps: ['$Page'],
  page_post_click: function (id) { Page.post(id); },
  page_close_box__deps: ['$Page'],
  page_close_box: function () { Page.closeBox(); },

  // Every DOM event of the form goes to C++ from here on.
  page_listen__deps: ['$Page', 'malloc', 'free'],
  page_listen: function () {
    Page.keyboard = Page.withText(Page.platform(), _web_apple_keyboard) ? 512 : 0;
    document.addEventListener('keydown', function (e) {
      document.documentElement.classList.add('keyboard');
      if (_web_key(Page.keyOf(e))) { e.preventDefault(); e.stopPropagation(); }
    }, true);
    document.addEventListener('pointerdown', function () {
      document.documentElement.classList.remove('keyboard');
    }, true);
    // Text arriving in an input (typed, pasted): C++ says how much of it
    // the input keeps.
    var arriving = function (e, offered) {
      var input = e.target;
      if (!input.closest || !input.closest('.form')) return;
      var kept = Page.withText(offered, _web_arriving);
      if (kept == offered.length) return;
      e.preventDefault();
      if (kept > 0) document.execCommand('insertText', false, offered.slice(0, kept));
      else if (kept == 0 && input.selectionStart != input.selectionEnd) document.execCommand('delete');
    };
    var offered = function (data) { return data ? data.getData('text/plain') : ''; };
    document.addEventListener('paste', function (e) { arriving(e, offered(e.clipboardData)); }, true);
    document.addEventListener('drop', Page.drop, true);
    document.addEventListener('beforeinput', function (e) {
      if ((e.inputType == 'insertText' || e.inputType == 'insertReplacementText') && e.data) {
        arriving(e, e.data);
      }
    }, true);
  },
  page_listen_click__deps: ['$Page'],
  page_listen_click: function (name, id) {
    Page.el(name).addEventListener('click', function () { Page.post(id); });
  },
});
