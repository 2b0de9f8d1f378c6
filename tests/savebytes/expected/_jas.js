// Pelmark web slideshow: the pictures with their legends, the settings of the
// show and the small script that shows them. Pelmark rewrites the picture list
// and the display interval when the slideshow is saved and keeps the rest.
var jasSlideshow = {
	images : [
["winter.jpg","Snow on the fjord.<br><font style='font-size:10px'><i>FileInfo: </i><b>WINTER.JPG</b><i>, 1/15/24 1:34:56 PM</i></font>", ""],
["Summer \u00e9t\u00e9.JPG","Caf&#233; au bord de l'eau<BR>deuxi&#232;me ligne!<br><font style='font-size:10px'><i>FileInfo: </i><b>SUMMER &#201;T&#201;.JPG</b><i>, 7/15/24 2:34:56 PM</i></font>", ""],
["spring_before.jpg","Blanks inside and a TAB.<br><font style='font-size:10px'><i>FileInfo: </i><b>SPRING_BEFORE.JPG</b><i>, 3/31/24 1:59:59 AM</i></font>", ""],
["spring_after.jpg","Bl&aring;b&aelig;r &amp; S&oslash;ndre &copy; 2024 &euro; 5 @ &#322;&oacute;d&#378;.<br><font style='font-size:10px'><i>FileInfo: </i><b>SPRING_AFTER.JPG</b><i>, 3/31/24 3:00:00 AM</i></font>", ""],
["autumn_first.gif","Line one<BR>line two<BR>line three.<br><font style='font-size:10px'><i>FileInfo: </i><b>AUTUMN_FIRST.GIF</b><i>, 10/27/24 2:30:00 AM</i></font>", ""],
["autumn_second.bmp","legend.<br><font style='font-size:10px'><i>FileInfo: </i><b>AUTUMN_SECOND.BMP</b><i>, 10/27/24 2:30:00 AM</i></font>", ""],
["quotes.jpg","She said \"hello\" and 'goodbye'?<br><font style='font-size:10px'><i>FileInfo: </i><b>QUOTES.JPG</b><i>, 1/1/00 12:59:59 AM</i></font>", ""],
["old.jpg","legend.<br><font style='font-size:10px'><i>FileInfo: </i><b>OLD.JPG</b><i>, 7/20/69 9:17:40 PM</i></font>", ""],
["entities.jpg","Single-quoted entry with &aelig; and A and &9742; mark.<br><font style='font-size:10px'><i>FileInfo: </i><b>ENTITIES.JPG</b><i>, 11/14/23 11:13:20 PM</i></font>", ""],
["slashes.jpg","C:\\photos\\x and a tabhere and &#128512; smile.<br><font style='font-size:10px'><i>FileInfo: </i><b>SLASHES.JPG</b><i>, 11/14/23 11:13:20 PM</i></font>", ""]
],
	timeForSlideInSlideshow : 2000,
	current : 0,
	timer : null,
	title : "",
	named : false,
	touchX : null,
	touchY : null,
	element : function (id) {
		return document.getElementById(id);
	},
	setHtml : function (id, html) {
		var e = this.element(id);
		if (e) {
			e.innerHTML = html;
		}
	},
	// The display copies Pelmark made of a picture (_jas_img/_jas_img.js):
	// sizes of the original, the thumbnail and the two display copies, and
	// whether WebP copies stand beside the JPEG ones; null when there are none
	// and the original is shown.
	copies : function (index) {
		var all = window.jasCopies;
		var name = this.images[index][0];
		if (!all || !Object.prototype.hasOwnProperty.call(all, name)) {
			return null;
		}
		var s = all[name];
		var file = function (kind) {
			var stem = kind + "_" + name;
			return "_jas_img/" + encodeURIComponent(/\.jpe?g$/i.test(name) ? stem : stem + ".jpg");
		};
		var webp = function (kind) {
			return s[8] === 1 ? "_jas_img/" + encodeURIComponent(kind + "_" + name + ".webp") : null;
		};
		return {
			width : s[0], height : s[1],
			thumb : file("t"), thumbWidth : s[2], thumbHeight : s[3],
			small : file("m"), smallWidth : s[4], smallHeight : s[5],
			large : s[6] > 0 ? file("l") : null, largeWidth : s[6], largeHeight : s[7],
			thumbWebp : webp("t"), smallWebp : webp("m"), largeWebp : s[6] > 0 ? webp("l") : null
		};
	},
	// The legend without its markup and the file information, for alt texts;
	// the file name when the legend is still the default one.
	plainLegend : function (index) {
		var html = String(this.images[index][1]);
		var cut = html.toLowerCase().indexOf("<br><font style='font-size:");
		if (cut >= 0) {
			html = html.substring(0, cut);
		}
		var box = document.createElement("div");
		box.innerHTML = html.replace(/<br\s*\/?>/gi, " ");
		var text = (box.textContent || "").replace(/\s+/g, " ").replace(/^\s+|\s+$/g, "");
		return (text === "" || /^legend\.*$/i.test(text)) ? this.images[index][0] : text;
	},
	// The WebP choice of a <picture>: its <source>, null for a lone image.
	sourceOf : function (img) {
		var box = img.parentNode;
		return box && box.tagName === "PICTURE" ? box.getElementsByTagName("source")[0] || null : null;
	},
	setPicture : function (img, index) {
		var c = this.copies(index);
		var source = this.sourceOf(img);
		img.alt = this.plainLegend(index);
		if (source) {
			source.removeAttribute("srcset");
		}
		if (!c) {
			img.removeAttribute("srcset");
			img.removeAttribute("width");
			img.removeAttribute("height");
			img.src = this.images[index][0];
			return;
		}
		var sizes = "(max-width: 760px) calc(100vw - 16px), " + c.smallWidth + "px";
		var jpeg = c.small + " " + c.smallWidth + "w" + (c.large ? ", " + c.large + " " + c.largeWidth + "w" : "");
		var webp = c.smallWebp ? c.smallWebp + " " + c.smallWidth + "w" + (c.largeWebp ? ", " + c.largeWebp + " " + c.largeWidth + "w" : "") : "";
		img.width = c.smallWidth;
		img.height = c.smallHeight;
		img.sizes = sizes;
		if (source && webp) {
			source.sizes = sizes;
			source.srcset = webp;
		}
		// A picture fetched ahead has no <source>: it takes the WebP copy when
		// the browser chose WebP for the picture shown.
		var slide = this.element("slide");
		if (!source && webp && img !== slide && slide && /\.webp$/i.test(slide.currentSrc || "")) {
			img.srcset = webp;
			img.src = c.smallWebp;
			return;
		}
		img.srcset = jpeg;
		img.src = c.small;
	},
	show : function (index, how) {
		var count = this.images.length;
		if (count === 0) {
			this.setHtml("legend", "This slideshow has no pictures yet.");
			this.setHtml("counter", "0 / 0");
			return;
		}
		this.current = ((index % count) + count) % count;
		var entry = this.images[this.current];
		var slide = this.element("slide");
		if (slide && slide.getAttribute("data-index") !== String(this.current)) {
			this.setPicture(slide, this.current);
			slide.setAttribute("data-index", String(this.current));
		}
		this.setHtml("legend", entry[1]);
		this.setHtml("counter", (this.current + 1) + " / " + count);
		this.markThumbnail();
		this.fit();
		this.remember(how);
		// Once the address names a picture (a link to it, or a step), the
		// title names it too, for the tab, the history and bookmarks.
		if (how !== "replace") {
			this.named = true;
		}
		if (this.named && this.title !== "") {
			document.title = this.title + " - " + this.plainLegend(this.current) + " (" + (this.current + 1) + "/" + count + ")";
		}
	},
	// The picture shown is in the address (#3), so a link opens it and Back
	// and Forward step through the pictures seen.
	remember : function (how) {
		var hash = "#" + (this.current + 1);
		if (how === "address" || !window.history || !history.pushState || location.hash === hash) {
			return;
		}
		if (how === "push") {
			history.pushState(null, "", hash);
		} else {
			history.replaceState(null, "", hash);
		}
	},
	fromAddress : function () {
		var hash = decodeURIComponent(location.hash.replace(/^#/, ""));
		if (/^\d+$/.test(hash)) {
			var n = parseInt(hash, 10) - 1;
			return n >= 0 && n < this.images.length ? n : -1;
		}
		for (var i = 0; hash !== "" && i < this.images.length; i++) {
			if (this.images[i][0] === hash) {
				return i;
			}
		}
		return -1;
	},
	// The thumbnail of the picture shown stands out and scrolls into the panel.
	markThumbnail : function () {
		var panel = this.element("thumbnails");
		if (!panel) {
			return;
		}
		var thumbs = panel.getElementsByTagName("img");
		var buttons = panel.getElementsByTagName("button");
		for (var i = 0; i < thumbs.length; i++) {
			thumbs[i].className = (i === this.current) ? "current" : "";
		}
		for (var j = 0; j < buttons.length; j++) {
			if (j === this.current) {
				buttons[j].setAttribute("aria-current", "true");
			} else {
				buttons[j].removeAttribute("aria-current");
			}
		}
		var thumb = thumbs[this.current];
		if (!thumb || panel.scrollHeight <= panel.clientHeight) {
			return;
		}
		if (thumb.offsetTop < panel.scrollTop) {
			panel.scrollTop = thumb.offsetTop;
		} else if (thumb.offsetTop + thumb.offsetHeight > panel.scrollTop + panel.clientHeight) {
			panel.scrollTop = thumb.offsetTop + thumb.offsetHeight - panel.clientHeight;
		}
	},
	// The picture fits between the legend and the subtitle and is no wider than
	// the legend, whatever its own size; on narrow screens the style sheet
	// lets it fill the width instead.
	fit : function () {
		var box = this.element("image");
		var slide = this.element("slide");
		if (!box || !slide) {
			return;
		}
		if (window.getComputedStyle(box).position !== "absolute") {
			box.style.top = "";
			slide.style.maxWidth = "";
			slide.style.maxHeight = "";
			slide.style.width = "";
			slide.style.height = slide.getAttribute("width") ? "auto" : "";
			return;
		}
		var legend = this.element("legend");
		var subtitle = this.element("subtitle");
		var panel = this.element("thumbnails");
		var top = 100;
		var maxWidth = 0;
		if (legend) {
			top = Math.max(top, legend.offsetTop + legend.offsetHeight + 6);
			maxWidth = Math.max(legend.offsetWidth - 2, 100);
			slide.style.maxWidth = maxWidth + "px";
		}
		var bottom = subtitle ? subtitle.offsetTop : top + 680;
		var maxHeight = Math.max(bottom - top - 7, 80);
		box.style.top = top + "px";
		slide.style.maxHeight = maxHeight + "px";
		// With the picture's size known its box is set before it arrives, so
		// nothing moves when it does.
		var w = parseInt(slide.getAttribute("width"), 10);
		var h = parseInt(slide.getAttribute("height"), 10);
		if (w > 0 && h > 0) {
			var scale = Math.min(1, (maxWidth || w) / w, maxHeight / h);
			slide.style.width = Math.round(w * scale) + "px";
			slide.style.height = Math.round(h * scale) + "px";
		}
		if (panel && subtitle) {
			panel.style.height = Math.max(bottom - panel.offsetTop - 5, 80) + "px";
		}
	},
	preload : function (index) {
		var count = this.images.length;
		if (count > 1) {
			var next = new Image();
			this.setPicture(next, ((index % count) + count) % count);
		}
	},
	// Called by the timer: the next picture, and at the end of the list either
	// the end of the show or, with replay, the first picture again.
	autoStep : function () {
		if (this.current >= this.images.length - 1) {
			//this.stopSlideshow();//Disable replay
			if (this.timer === null) {
				return;
			}
		}
		this.show(this.current + 1);
	},
	stopSlideshow : function () {
		this.halt();
	},
	halt : function () {
		if (this.timer !== null) {
			window.clearInterval(this.timer);
			this.timer = null;
		}
		this.setHtml("autoStop", "Auto");
	},
	// Automatic advance runs only when asked for; visitors who ask their
	// system for reduced motion get each picture twice as long.
	toggleAuto : function () {
		var self = this;
		if (this.timer !== null) {
			this.halt();
			return;
		}
		if (this.images.length < 2) {
			return;
		}
		if (this.current >= this.images.length - 1) {
			this.show(0, "push");
		}
		var calm = window.matchMedia && window.matchMedia("(prefers-reduced-motion: reduce)").matches;
		this.timer = window.setInterval(function () { self.autoStep(); }, this.timeForSlideInSlideshow * (calm ? 2 : 1));
		this.setHtml("autoStop", "Stop");
	},
	step : function (delta) {
		this.halt();
		this.show(this.current + delta, "push");
	},
	jumper : function (index) {
		var self = this;
		return function () { self.halt(); self.show(index, "push"); return false; };
	},
	fullscreen : function () {
		var d = document;
		if (d.fullscreenElement) {
			d.exitFullscreen();
		} else if (d.documentElement.requestFullscreen) {
			d.documentElement.requestFullscreen();
		}
	},
	onKey : function (event) {
		if (event.altKey || event.ctrlKey || event.metaKey) {
			return true;
		}
		var key = event.key || "";
		var code = event.keyCode;
		if (key === "ArrowLeft" || key === "Left" || code === 37) {
			this.step(-1);
		} else if (key === "ArrowRight" || key === "Right" || code === 39) {
			this.step(1);
		} else if (key === "Home" || code === 36) {
			this.halt();
			this.show(0, "push");
		} else if (key === "End" || code === 35) {
			this.halt();
			this.show(this.images.length - 1, "push");
		} else if (key === "Escape" || key === "Esc" || code === 27) {
			this.halt();
		} else if (key === "f" || key === "F") {
			this.fullscreen();
		} else {
			return true;
		}
		if (event.preventDefault) {
			event.preventDefault();
		}
		return false;
	},
	// A click on the left third of the picture goes back, elsewhere on.
	onPictureClick : function (event) {
		var slide = this.element("slide");
		var rect = slide.getBoundingClientRect();
		this.step(event.clientX < rect.left + rect.width / 3 ? -1 : 1);
		return false;
	},
	onTouchStart : function (event) {
		if (event.touches.length !== 1) {
			this.touchX = null;
			return;
		}
		this.touchX = event.touches[0].clientX;
		this.touchY = event.touches[0].clientY;
	},
	// A sideways swipe over the picture: to the left shows the next picture.
	onTouchEnd : function (event) {
		if (this.touchX === null || event.changedTouches.length < 1) {
			return;
		}
		var dx = event.changedTouches[0].clientX - this.touchX;
		var dy = event.changedTouches[0].clientY - this.touchY;
		this.touchX = null;
		if (Math.abs(dx) > 40 && Math.abs(dx) > 1.5 * Math.abs(dy)) {
			this.step(dx < 0 ? 1 : -1);
		}
	},
	on : function (id, name, handler) {
		var e = this.element(id);
		if (e) {
			e.addEventListener(name, handler, false);
		}
	},
	// Thumbnails are buttons: reachable with Tab, opened with Enter, with a
	// focus ring that shows on any background. Current pages carry the same
	// rules in their head (so nothing changes look once the script runs);
	// pages made before get them from here.
	styleThumbnails : function () {
		var css = "#thumbnails button{float:left;padding:0;margin:0;border:0;background:none;cursor:pointer;font:inherit}" +
			"#thumbnails button img{display:block;height:auto}" +
			"#thumbnails button:focus-visible,#fullscreen:focus-visible{outline:3px solid #1a73e8;outline-offset:-1px;box-shadow:0 0 0 5px #ffffff}" +
			"#fullscreen{margin-left:8px;padding:0;border:0;background:none;font:inherit;color:inherit;cursor:pointer}" +
			"@media screen and (max-width: 760px){#thumbnails button{width:calc(25% - 4px);margin:1px}" +
			"#thumbnails button img{width:100%;box-sizing:border-box;margin:0}" +
			"}";
		var sheet = document.createElement("style");
		sheet.appendChild(document.createTextNode(css));
		document.head.appendChild(sheet);
	},
	start : function () {
		var self = this;
		var panel = this.element("thumbnails");
		var heading = this.element("pagetitle");
		this.title = document.title;
		if (heading) {
			heading.textContent = document.title;
		}
		this.styleThumbnails();
		for (var i = 0; panel && i < this.images.length; i++) {
			var button = document.createElement("button");
			var thumb = document.createElement("img");
			var c = this.copies(i);
			var holder = thumb;
			button.type = "button";
			button.title = this.plainLegend(i);
			button.setAttribute("aria-label", "Picture " + (i + 1) + ": " + button.title);
			thumb.alt = "";
			thumb.loading = "lazy";
			thumb.decoding = "async";
			if (c) {
				thumb.width = c.thumbWidth;
				thumb.height = c.thumbHeight;
				thumb.srcset = c.thumb + " " + c.thumbWidth + "w";
				thumb.sizes = "(max-width: 760px) 25vw, " + Math.round(c.thumbWidth / 2) + "px";
				thumb.src = c.thumb;
				if (c.thumbWebp) {
					holder = document.createElement("picture");
					var source = document.createElement("source");
					source.type = "image/webp";
					source.srcset = c.thumbWebp + " " + c.thumbWidth + "w";
					source.sizes = thumb.sizes;
					holder.appendChild(source);
					holder.appendChild(thumb);
				}
			} else {
				thumb.src = this.images[i][0];
			}
			button.onclick = this.jumper(i);
			button.appendChild(holder);
			panel.appendChild(button);
		}
		var legend = this.element("legend");
		if (legend) {
			legend.setAttribute("aria-live", "polite");
		}
		// The full-screen button takes the colour the layout gives the links
		// beside it.
		var fullscreen = this.element("fullscreen");
		var auto = this.element("autoStop");
		if (fullscreen && auto) {
			fullscreen.style.color = window.getComputedStyle(auto).color;
		}
		this.on("previous", "click", function (e) { e.preventDefault(); self.step(-1); });
		this.on("next", "click", function (e) { e.preventDefault(); self.step(1); });
		this.on("autoStop", "click", function (e) { e.preventDefault(); self.toggleAuto(); });
		this.on("fullscreen", "click", function (e) { e.preventDefault(); self.fullscreen(); });
		this.on("slide", "click", function (e) { self.onPictureClick(e); });
		// The next picture is fetched once the one shown is in, never before it.
		this.on("slide", "load", function () { self.fit(); self.preload(self.current + 1); });
		this.on("image", "touchstart", function (e) { self.onTouchStart(e); });
		this.on("image", "touchend", function (e) { self.onTouchEnd(e); });
		document.addEventListener("keydown", function (e) { return self.onKey(e); }, false);
		window.addEventListener("resize", function () { self.fit(); }, false);
		window.addEventListener("popstate", function () {
			var n = self.fromAddress();
			// A link to a part of the page (the skip link) is no picture.
			if (n < 0 && location.hash.length > 1 && document.getElementById(location.hash.substring(1))) {
				return;
			}
			self.halt();
			// An address that names no picture shows the first and says so.
			self.show(n < 0 ? 0 : n, n < 0 ? "replace" : "address");
		}, false);
		var first = this.fromAddress();
		this.named = first >= 0;
		this.show(first < 0 ? 0 : first, "replace");
	}
};
