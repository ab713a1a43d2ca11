// How the page starts its program. The WebAssembly travels in the page as
// base64 in a data block (<script id="program" type="application/wasm">),
// which the browser keeps as text without running or parsing it; it is
// decoded once and compiled and instantiated at once, before the page's
// first frame, so that the form is there when the page is first drawn. No
// fetch: the page makes no request of any kind.
Module['instantiateWasm'] = function (imports, receive) {
  var text = document.getElementById('program').text;
  var bytes;
  if (Uint8Array.fromBase64) {
    bytes = Uint8Array.fromBase64(text);
  } else {
    var binary = atob(text);
    bytes = new Uint8Array(binary.length);
    for (var i = 0; i < binary.length; ++i) bytes[i] = binary.charCodeAt(i);
  }
  var instance = new WebAssembly.Instance(new WebAssembly.Module(bytes), imports);
  receive(instance);
  return instance.exports;
};
