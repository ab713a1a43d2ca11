// How the page starts its program. The WebAssembly travels in the page
// compressed (raw deflate), as base64 in a data block (<script id="program"
// type="application/wasm">), which the browser keeps as text without running
// or parsing it. It is decoded once, unpacked by the browser's own
// DecompressionStream, and compiled and instantiated at once. No fetch: the
// page makes no request of any kind.
Module['instantiateWasm'] = function (imports, receive) {
  var text = document.getElementById('program').text;
  var packed;
  if (Uint8Array.fromBase64) {
    packed = Uint8Array.fromBase64(text);
  } else {
    var binary = atob(text);
    packed = new Uint8Array(binary.length);
    for (var i = 0; i < binary.length; ++i) packed[i] = binary.charCodeAt(i);
  }
  var unpacked = new Response(packed).body.pipeThrough(new DecompressionStream('deflate-raw'));
  // Compiled off the page's thread: WebKitGTK 2.50, made to compile it on
  // the page's own (new WebAssembly.Module), stopped answering its
  // WebDriver on about one load in ten; compiled so, it answered on 40
  // loads of 40.
  new Response(unpacked).arrayBuffer().then(function (bytes) {
    return WebAssembly.instantiate(bytes, imports);
  }).then(function (made) {
    receive(made.instance, made.module);
  });
  return {};
};
