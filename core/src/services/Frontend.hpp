/*
 * Holds the browser side of the viewer as two string constants the HTTP port serves: the page with
 * its markers filled in, and the script, at /viewer.js, as it stands. The page's script element
 * hands the port and token over in data attributes; the script opens the WebSocket with them and
 * subscribes to "*". After that, text messages go to onText and binary ones to onBinary, and both
 * get a topic's view from viewFor. Annotations wait in a map by group until redraw puts them over
 * an image. Message types and field names must match what RemoteConnection.cpp and
 * MessageEncoding.cpp read and write.
 */
#pragma once

// The viewer page the remote connection serves: a topic list, live image
// topics with annotations drawn over them, JSON topics as text, and key
// presses sent back. "__WS_PORT__" is replaced by the WebSocket port and
// "__TOKEN__" by the connection's token, which the page passes on to the
// script and the WebSocket.

namespace vnt::services {

// The script element must stay below the elements whose ids the script looks up: it runs as soon
// as it is parsed, and getElementById gives null for what is not there yet. It must also stay a
// classic script, since document.currentScript is null in a module. The token stands in it twice
// because both ports ask for it: src carries it to the HTTP port, data-token to the WebSocket.
// Script code written inline here would not run, as the Content-Security-Policy sent with the page
// takes scripts from 'self' only; the style block relies on its 'unsafe-inline'.
inline constexpr const char* FRONTEND_HTML = R"html(<!doctype html>
<html lang="en">
<head>
<meta charset="utf-8">
<title>vantrel viewer</title>
<style>
body { font-family: sans-serif; margin: 1em; background: #1e1f22; color: #e6e6e6; }
#status { color: #9aa0a6; }
#topics li { cursor: default; }
.view { display: inline-block; margin: 0.5em; vertical-align: top; }
.view canvas { max-width: 640px; border: 1px solid #444; }
.view pre { max-width: 640px; max-height: 240px; overflow: auto; background: #2b2d31; padding: 0.5em; }
</style>
</head>
<body>
<h1>vantrel viewer</h1>
<p id="status">connecting</p>
<h2>Topics</h2>
<ul id="topics"></ul>
<div id="views"></div>
<script src="/viewer.js?token=__TOKEN__" data-port="__WS_PORT__" data-token="__TOKEN__"></script>
</body>
</html>
)html";

// A marker put in here would reach the browser unreplaced. A binary message is a 4-byte
// little-endian header length, the JSON header, then the JPEG: after a 100-byte header the image
// starts at byte 104. Annotations scale with the canvas: at 640 pixels wide, x = 0.5 lands on 320
// and a circle of diameter 0.1 gets radius 32, from the width alone. New annotations replace their
// group's last ones and appear with the next image, as onText does not redraw; those without a
// group go over images of all groups. A topic's first message fixes its view as canvas or text.
inline constexpr const char* FRONTEND_JS = R"js('use strict';
const port = document.currentScript.dataset.port;
const token = document.currentScript.dataset.token;
const statusLine = document.getElementById('status');
const topicList = document.getElementById('topics');
const views = document.getElementById('views');
const viewsByTopic = new Map();
const annotationsByGroup = new Map();
const socket = new WebSocket('ws://' + location.hostname + ':' + port + '/?token=' + encodeURIComponent(token));
socket.binaryType = 'arraybuffer';

function viewFor(topic, group, kind) {
  let view = viewsByTopic.get(topic);
  if (!view) {
    const box = document.createElement('div');
    box.className = 'view';
    box.dataset.topic = topic;
    const title = document.createElement('h3');
    title.textContent = group ? group + ' / ' + topic : topic;
    const body = document.createElement(kind === 'image' ? 'canvas' : 'pre');
    body.dataset.topic = topic;
    box.append(title, body);
    views.append(box);
    view = { box, body, group, kind, bitmap: null };
    viewsByTopic.set(topic, view);
  }
  return view;
}

// Annotations come in the saved form of ImgAnnotations: points as [x, y] and
// colours as [r, g, b, a], all in 0..1; point-list types are the enumeration's values.
const POINTS = 1, LINE_LOOP = 2, LINE_LIST = 4;

function color(c, fallback) {
  if (!c) return fallback;
  return 'rgba(' + [c[0] * 255, c[1] * 255, c[2] * 255, c[3] === undefined ? 1 : c[3]].join(',') + ')';
}

function drawAnnotations(ctx, w, h, layers) {
  for (const layer of layers || []) {
    for (const c of layer.circles || []) {
      ctx.strokeStyle = color(c.outlineColor, 'lime');
      ctx.lineWidth = c.thickness || 2;
      ctx.beginPath();
      ctx.arc(c.position[0] * w, c.position[1] * h, (c.diameter || 0) * w / 2, 0, 2 * Math.PI);
      if (c.fillColor && c.fillColor[3] > 0) { ctx.fillStyle = color(c.fillColor); ctx.fill(); }
      ctx.stroke();
    }
    for (const p of layer.points || []) {
      ctx.strokeStyle = color(p.outlineColor, 'lime');
      ctx.fillStyle = color(p.fillColor, 'lime');
      ctx.lineWidth = p.thickness || 2;
      const pts = (p.points || []).map((q) => [q[0] * w, q[1] * h]);
      if (p.type === POINTS) {
        for (const [x, y] of pts) ctx.fillRect(x - 2, y - 2, 4, 4);
        continue;
      }
      ctx.beginPath();
      if (p.type === LINE_LIST) {
        for (let i = 0; i + 1 < pts.length; i += 2) { ctx.moveTo(...pts[i]); ctx.lineTo(...pts[i + 1]); }
      } else {
        pts.forEach((q, i) => (i ? ctx.lineTo(...q) : ctx.moveTo(...q)));
        if (p.type === LINE_LOOP) {
          ctx.closePath();
          if (p.fillColor && p.fillColor[3] > 0) ctx.fill();
        }
      }
      ctx.stroke();
    }
    for (const t of layer.texts || []) {
      ctx.fillStyle = color(t.textColor, 'yellow');
      ctx.font = (t.fontSize || 16) + 'px sans-serif';
      ctx.fillText(t.text || '', t.position[0] * w, t.position[1] * h);
    }
  }
  for (const d of layers && layers.detections || []) {
    ctx.strokeStyle = 'cyan';
    ctx.strokeRect(d.xmin * w, d.ymin * h, (d.xmax - d.xmin) * w, (d.ymax - d.ymin) * h);
  }
}

function redraw(view) {
  if (!view.bitmap) return;
  const canvas = view.body;
  canvas.width = view.bitmap.width;
  canvas.height = view.bitmap.height;
  const ctx = canvas.getContext('2d');
  ctx.drawImage(view.bitmap, 0, 0);
  for (const [group, layers] of annotationsByGroup) {
    if (group === view.group || group === '') drawAnnotations(ctx, canvas.width, canvas.height, layers);
  }
}

function onText(message) {
  if (message.type === 'topics') {
    topicList.replaceChildren(...message.topics.map((t) => {
      const li = document.createElement('li');
      li.textContent = t.group ? t.group + ' / ' + t.name : t.name;
      return li;
    }));
  } else if (message.type === 'message') {
    const data = message.data || {};
    if (data.annotations || data.detections) {
      annotationsByGroup.set(message.group || '', data.annotations || { detections: data.detections });
      if (data.annotations) { data.annotations.detections = data.detections; }
    }
    const view = viewFor(message.topic, message.group, 'json');
    if (view.kind === 'json') view.body.textContent = JSON.stringify(data, null, 1);
  }
}

async function onBinary(buffer) {
  const length = new DataView(buffer).getUint32(0, true);
  const header = JSON.parse(new TextDecoder().decode(new Uint8Array(buffer, 4, length)));
  if (header.type !== 'image') return;
  const view = viewFor(header.topic, header.group, 'image');
  // Sized and counted on arrival; drawn once decoded.
  if (view.body.width !== header.width) view.body.width = header.width;
  if (view.body.height !== header.height) view.body.height = header.height;
  view.box.dataset.frames = String(Number(view.box.dataset.frames || 0) + 1);
  const blob = new Blob([new Uint8Array(buffer, 4 + length)], { type: 'image/jpeg' });
  view.bitmap = await createImageBitmap(blob);
  redraw(view);
}

socket.onopen = () => {
  statusLine.textContent = 'connected';
  socket.send(JSON.stringify({ type: 'subscribe', topics: ['*'] }));
};
socket.onclose = () => { statusLine.textContent = 'disconnected'; };
socket.onmessage = (event) => {
  if (typeof event.data === 'string') onText(JSON.parse(event.data));
  else onBinary(event.data);
};
document.addEventListener('keydown', (event) => {
  const key = event.key.length === 1 ? event.key.charCodeAt(0) : event.keyCode;
  if (socket.readyState === WebSocket.OPEN) socket.send(JSON.stringify({ type: 'key', key }));
});
)js";

}  // namespace vnt::services
