// The converter in the page (the module's glyphra-convert): an upload of a
// font of another type is offered as a kit font for the folder, every font
// of the folder downloads as any type the converter writes, and each kit
// font of the folder is shown as a web font, drawn by the browser from the
// WOFF2 the converter makes of it. page.js calls the hooks set on
// window.glyphra here: offerConversion (an upload), decorateFile (a line of
// the folder's list) and foldersShown (the list drawn anew after a sync).
'use strict';

(function () {
  const glyphra = window.glyphra;
  const USER_FOLDER = '/kit/my-fonts';
  const WORK = '/tmp/glyphra-convert';
  const KIT_TYPES = ['FNT', 'GL1', 'GL2'];
  // The types a download may ask for, as the converter names them by
  // extension; those it does not write are left out when the module is there.
  const TARGET_CANDIDATES = ['FNT', 'GL1', 'GL2', 'psf', 'bdf', 'otb', 'png', 'hex', 'ttf', 'otf', 'woff',
                             'woff2', 'h'];
  // Types without an extension of their own: --to names them (a BMFont's
  // descriptor is a .fnt, as the kit's FNT; GFX is a C header).
  const NAMED_TARGETS = {bmfont: 'fnt', gfx: 'h'};
  const SAMPLE = 'Grüße aus Glyphra: ÄÖÜ äöü ß 0123456789 ░▒▓█';

  const offers = document.getElementById('convert-offers');
  const previewList = document.getElementById('preview-list');
  const previewText = document.getElementById('preview-text');

  // ---- the converter ----

  function withStrings(strings, use) {
    const pointers = strings.map(text => {
      const size = lengthBytesUTF8(text) + 1;
      const memory = _malloc(size);
      stringToUTF8(text, memory, size);
      return memory;
    });
    const argv = _malloc(4 * Math.max(1, pointers.length));
    pointers.forEach((pointer, i) => { HEAPU32[(argv >> 2) + i] = pointer; });
    try {
      return use(pointers, argv);
    } finally {
      _free(argv);
      pointers.forEach(pointer => _free(pointer));
    }
  }

  function clearWork() {
    FS.mkdirTree(WORK);
    for (const name of FS.readdir(WORK)) if (name !== '.' && name !== '..') FS.unlink(WORK + '/' + name);
  }

  // One run of glyphra-convert [OPTIONS] SOURCE TARGET on bytes: the exit
  // code (0 done, 1 refused, 2 not understood), the tool's own lines, and
  // the target's bytes when it was written. Names are bare file names; their
  // extensions tell the types, as on the command line.
  function convert(sourceName, bytes, targetName, options = []) {
    clearWork();
    FS.writeFile(WORK + '/' + sourceName, bytes);
    const args = [...options, sourceName, targetName];
    const code = withStrings([WORK, ...args], (pointers, argv) =>
      Module._glyphra_web_convert(pointers[0], args.length, argv + 4));
    const messages = UTF8ToString(Module._glyphra_web_convert_messages()).split('\n').filter(line => line);
    const target = WORK + '/' + targetName;
    const result = code === 0 && FS.analyzePath(target).exists ? FS.readFile(target) : null;
    // Every file the run wrote (a BMFont is a descriptor and its pages).
    const files = {};
    if (code === 0) {
      for (const file of FS.readdir(WORK))
        if (file !== '.' && file !== '..' && file !== sourceName) files[file] = FS.readFile(WORK + '/' + file);
    }
    clearWork();
    return {code, messages, bytes: result, files};
  }

  // What glyphra-convert --info says of a font, when it has that option.
  function describe(sourceName, bytes, options = []) {
    if (!converterTakes('--info')) return [];
    clearWork();
    FS.writeFile(WORK + '/' + sourceName, bytes);
    const args = ['--info', ...options, sourceName];
    const code = withStrings([WORK, ...args], (pointers, argv) =>
      Module._glyphra_web_convert(pointers[0], args.length, argv + 4));
    const lines = UTF8ToString(Module._glyphra_web_convert_messages()).split('\n').filter(line => line);
    clearWork();
    return code === 0 ? lines : [];
  }

  function fontType(name) {
    return withStrings([name], pointers => Module._glyphra_web_font_type(pointers[0]));
  }

  function writes(extension) {
    return withStrings(['font.' + extension], pointers => Module._glyphra_web_writes(pointers[0])) === 1;
  }

  // Whether the converter's --help names an option (the page offers it then).
  let helpText = null;
  function converterTakes(option) {
    if (helpText === null) {
      clearWork();
      withStrings([WORK, '--help'], (pointers, argv) => Module._glyphra_web_convert(pointers[0], 1, argv + 4));
      helpText = UTF8ToString(Module._glyphra_web_convert_messages());
    }
    return helpText.includes(option);
  }

  let targetTypes = null;
  function writtenTypes() {
    if (targetTypes === null) {
      targetTypes = TARGET_CANDIDATES.filter(writes);
      for (const named in NAMED_TARGETS) if (converterTakes(named)) targetTypes.push(named);
    }
    return targetTypes;
  }

  // ---- files ----

  function stem(name) {
    return name.replace(/\.gz$/i, '').replace(/\.[^.]*$/, '');
  }

  // A DOS name for the kit's programs: eight letters, digits or - _ at most.
  function dosStem(name) {
    const cleaned = stem(name).replace(/[^A-Za-z0-9_-]/g, '').slice(0, 8).toUpperCase();
    return cleaned || 'FONT';
  }

  function folderNames() {
    return FS.readdir(USER_FOLDER).filter(name => name !== '.' && name !== '..');
  }


  function sameNameInFolder(name) {
    return folderNames().find(other => other.toLowerCase() === name.toLowerCase());
  }

  function saveBytes(name, bytes, type = 'application/octet-stream') {
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([bytes], {type}));
    link.download = name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 10000);
  }

  function element(tag, properties = {}, children = []) {
    const made = Object.assign(document.createElement(tag), properties);
    for (const child of children) made.append(child);
    return made;
  }

  // ---- an upload of another type: the offer to make a kit font of it ----

  function offer(name, bytes) {
    const sized = fontType(name) === 2;
    const box = element('fieldset', {className: 'offer'});
    box.dataset.source = name;
    box.append(element('legend', {textContent: name + ' als Schrift des Kits'}));
    const targetStem = element('input', {type: 'text', value: dosStem(name), size: 10, maxLength: 8,
                                         className: 'target-name'});
    const type = element('select', {className: 'target-type'},
                         KIT_TYPES.map(t => element('option', {value: t, textContent: t})));
    // Empty: the size the font brings (a strike of its own); an outline
    // font without one needs a size, as the converter says.
    const size = element('input', {type: 'number', min: 1, max: 256, className: 'pixel-size',
                                   placeholder: 'eigene'});
    const codePage = element('input', {type: 'text', size: 8, className: 'code-page', placeholder: '437'});
    const crop = element('input', {type: 'checkbox', className: 'crop'});
    const messages = element('pre', {className: 'messages'});
    const make = element('button', {type: 'button', textContent: 'In den Ordner umwandeln', className: 'make'});
    const drop = element('button', {type: 'button', textContent: 'Verwerfen'});
    box.append(element('label', {}, ['Name ', targetStem]), ' ', element('label', {}, ['Typ ', type]));
    if (sized) box.append(' ', element('label', {}, ['Pixelgröße ', size]));
    if (converterTakes('--codepage')) box.append(' ', element('label', {}, ['Codepage ', codePage]));
    box.append(' ', element('label', {}, [crop, ' Abschneiden erlauben']), ' ', make, ' ', drop, messages);
    const facts = describe(name, bytes);
    if (facts.length) box.insertBefore(element('pre', {className: 'info', textContent: facts.join('\n')}), messages);

    make.addEventListener('click', function () {
      const target = (targetStem.value.trim() || dosStem(name)) + '.' + type.value;
      const options = [];
      if (sized && size.value.trim()) options.push('--size=' + size.value.trim());
      if (codePage.value.trim()) options.push('--codepage=' + codePage.value.trim());
      if (crop.checked) options.push('--crop');
      const result = convert(name, bytes, target, options);
      messages.textContent = result.messages.join('\n');
      if (!result.bytes) {
        box.classList.add('refused');
        return;
      }
      const existing = sameNameInFolder(target);
      if (existing !== undefined && !confirm(existing + ' liegt schon in Ihrem Ordner. Ersetzen?')) return;
      FS.writeFile(USER_FOLDER + '/' + (existing ?? target), result.bytes);
      Module.glyphraSyncFiles();
      box.remove();
      if (result.messages.length) {
        // What the converter said stays readable above the folder.
        const said = element('p', {className: 'converted'});
        said.textContent = (existing ?? target) + ': ' + result.messages.join(' ');
        offers.append(said);
      }
    });
    drop.addEventListener('click', () => box.remove());
    offers.append(box);
  }

  // Takes an upload the converter reads that is no kit font (true), so the
  // page does not store it as it is.
  glyphra.offerConversion = function (file) {
    const type = fontType(file.name);
    if (type < 1) return false;
    file.arrayBuffer().then(buffer => offer(file.name, new Uint8Array(buffer)));
    return true;
  };

  // ---- downloads in other types ----

  const chosenTypes = new Map();  // file -> the type last chosen, kept when the list is drawn anew

  glyphra.decorateFile = function (item, name) {
    const type = fontType(name);
    if (type < 0 || type === 2) return;  // not a font, or one that needs a pixel size
    const extension = (name.match(/\.([^.]+)$/) || [])[1] || '';
    const choices = writtenTypes().filter(t => t.toLowerCase() !== extension.toLowerCase());
    if (!choices.length) return;
    const select = element('select', {className: 'download-type'},
                           choices.map(t => element('option', {value: t, textContent: t})));
    select.dataset.file = name;
    if (choices.includes(chosenTypes.get(name))) select.value = chosenTypes.get(name);
    select.addEventListener('change', () => chosenTypes.set(name, select.value));
    const button = element('button', {type: 'button', textContent: 'Umgewandelt herunterladen',
                                      className: 'download-as'});
    button.dataset.file = name;
    button.addEventListener('click', function () {
      const named = NAMED_TARGETS[select.value];
      let target = stem(name) + '.' + (named ?? select.value);
      if (target === name) target = stem(name) + '-' + select.value + '.' + named;  // a BMFont of x.fnt
      const result = convert(name, FS.readFile(USER_FOLDER + '/' + name), target,
                             named ? ['--to', select.value] : []);
      if (!result.bytes) {
        alert(name + ': ' + result.messages.join('\n'));
        return;
      }
      for (const file of Object.keys(result.files).sort()) saveBytes(file, result.files[file]);
    });
    item.append(element('span', {className: 'convert-download'}, [select, ' ', button]));
  };

  // ---- the fonts as web fonts ----

  const previews = new Map();  // name -> {time, face, family, row}
  let previewNumber = 0;

  function cssOf(family, woff2, height) {
    return '@font-face {\n' +
           '  font-family: "' + family + '";\n' +
           '  src: url("' + woff2 + '") format("woff2");\n' +
           '}\n' +
           '.' + family.replace(/[^A-Za-z0-9_-]/g, '') + ' {\n' +
           '  font-family: "' + family + '", monospace;\n' +
           '  font-size: ' + height + 'px;   /* the native size; or ' + 2 * height + 'px, ' + 3 * height + 'px */\n' +
           '  line-height: ' + height + 'px;\n' +
           '  -webkit-font-smoothing: none;\n' +
           '  font-smooth: never;\n' +
           '}\n';
  }

  // The cell height of a kit font: the file's own header, or the FNT's
  // 256 rows of one byte.
  function heightOf(name, bytes) {
    const upper = name.toUpperCase();
    if (upper.endsWith('.FNT')) return bytes.length / 256;
    return bytes[0];
  }

  function showPreview(name, bytes) {
    const made = convert(name, bytes, stem(name) + '.woff2');
    const height = heightOf(name, bytes);
    const family = 'glyphra-preview-' + (++previewNumber);
    const row = element('div', {className: 'preview'});
    row.dataset.file = name;
    row.append(element('div', {className: 'preview-name', textContent: name + ' · ' + height + ' px'}));
    if (!made.bytes) {
      row.append(element('pre', {className: 'messages', textContent: made.messages.join('\n')}));
      return {row, face: null};
    }
    const face = new FontFace(family, made.bytes);
    document.fonts.add(face);
    for (const scale of [1, 2]) {
      const line = element('div', {className: 'preview-line preview-' + scale + 'x'});
      line.style.fontFamily = '"' + family + '"';
      line.style.fontSize = line.style.lineHeight = scale * height + 'px';
      line.textContent = previewText.value;
      row.append(line);
    }
    const file = stem(name);
    const button = element('button', {type: 'button', textContent: 'TTF, WOFF2 und CSS herunterladen',
                                      className: 'webfont-download'});
    button.addEventListener('click', function () {
      const ttf = convert(name, FS.readFile(USER_FOLDER + '/' + name), file + '.ttf');
      if (ttf.bytes) saveBytes(file + '.ttf', ttf.bytes, 'font/ttf');
      saveBytes(file + '.woff2', made.bytes, 'font/woff2');
      saveBytes(file + '.css', cssOf(file, file + '.woff2', height), 'text/css');
    });
    row.append(button);
    face.load().then(() => row.classList.add('loaded'), () => {
      row.append(element('pre', {className: 'messages', textContent: 'Der Browser nahm die WOFF2-Datei nicht an.'}));
      row.classList.add('loaded');
    });
    return {row, face};
  }

  // After every sync: a preview for each kit font of the folder, made anew
  // for those whose file changed. Each is made in a task of its own (a
  // WOFF2 takes a moment), so a program starts and the page answers meanwhile.
  let previewScheduled = false;

  function kitFontsOfFolder() {
    return folderNames().filter(name => !name.startsWith('.') && fontType(name) === 0)
      .sort((a, b) => a.localeCompare(b));
  }

  function updateNextPreview() {
    previewScheduled = false;
    const names = kitFontsOfFolder();
    for (const name of names) {
      const path = USER_FOLDER + '/' + name;
      const time = FS.stat(path).mtime.getTime();
      const shown = previews.get(name);
      if (shown && shown.time === time) continue;
      const made = showPreview(name, FS.readFile(path));
      if (shown) {
        if (shown.face) document.fonts.delete(shown.face);
        shown.row.remove();
      }
      previews.set(name, {time, face: made.face, row: made.row});
      for (const other of names) if (previews.has(other)) previewList.append(previews.get(other).row);
      schedulePreviews();
      return;
    }
  }

  function schedulePreviews() {
    if (previewScheduled) return;
    previewScheduled = true;
    setTimeout(updateNextPreview, 0);
  }

  glyphra.foldersShown = function () {
    if (!previewList || !writes('woff2')) return;
    document.getElementById('preview').hidden = false;
    const seen = new Set(kitFontsOfFolder());
    for (const [name, shown] of previews) {
      if (seen.has(name)) continue;
      if (shown.face) document.fonts.delete(shown.face);
      shown.row.remove();
      previews.delete(name);
    }
    schedulePreviews();
  };

  if (previewText) {
    previewText.value = SAMPLE;
    previewText.addEventListener('input', function () {
      for (const line of document.querySelectorAll('.preview-line')) line.textContent = previewText.value;
    });
  }

  glyphra.convert = convert;
  glyphra.converterTakes = converterTakes;
})();
